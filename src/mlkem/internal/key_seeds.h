// SPDX-License-Identifier: MIT
#pragma once

#include "mlkem/internal/polynomial.h"
#include "mlkem/ml_kem.h"

namespace kestrelle::mlkem {

using Seed = std::span<const std::uint8_t, kSeedSize>;

// KeyGen from the seeds rho and sigma that G draws from d, then ML-KEM's key from them and z.
// The standard's G(d || k); FIPS 203's draft took G(d), as the published intermediate values
// still do, which tests reach through here.
void generateKeysFromSeeds(Seed rho, Seed sigma, Random z,
                           std::span<std::uint8_t, kEncapsulationKeySize> ek,
                           std::span<std::uint8_t, kDecapsulationKeySize> dk);

}  // namespace kestrelle::mlkem
