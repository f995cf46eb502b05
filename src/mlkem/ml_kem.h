// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// ML-KEM-768 (FIPS 203), the lattice key encapsulation that age's post-quantum keys stand on,
// in its deterministic form: the caller draws the 32-byte random inputs. Constant time in
// every secret (no branch or memory index depends on one). Kept secrets are the caller's to
// keep in locked memory; what the functions hold for a while they wipe.
namespace kestrelle::mlkem {

inline constexpr std::size_t kRandomSize = 32;  // d and z of KeyGen, m of Encaps
inline constexpr std::size_t kEncapsulationKeySize = 1184;
inline constexpr std::size_t kDecapsulationKeySize = 2400;
inline constexpr std::size_t kCiphertextSize = 1088;
inline constexpr std::size_t kSharedKeySize = 32;

using Random = std::span<const std::uint8_t, kRandomSize>;
using EncapsulationKey = std::span<const std::uint8_t, kEncapsulationKeySize>;
using DecapsulationKey = std::span<const std::uint8_t, kDecapsulationKeySize>;
using Ciphertext = std::span<const std::uint8_t, kCiphertextSize>;
using SharedKey = std::span<std::uint8_t, kSharedKeySize>;

// ML-KEM.KeyGen_internal(d, z).
void generateKeys(Random d, Random z, std::span<std::uint8_t, kEncapsulationKeySize> ek,
                  std::span<std::uint8_t, kDecapsulationKeySize> dk);

// ML-KEM.Encaps_internal(ek, m). False, and nothing written, when ek fails the modulus check
// (a coefficient not below q), which the standard asks of every key from outside.
[[nodiscard]] bool encapsulate(EncapsulationKey ek, Random m,
                               std::span<std::uint8_t, kCiphertextSize> ciphertext,
                               SharedKey sharedKey);

// ML-KEM.Decaps_internal(dk, c): a ciphertext that is not one the key made gives a key drawn
// from z and the ciphertext (implicit rejection), never a failure.
void decapsulate(DecapsulationKey dk, Ciphertext ciphertext, SharedKey sharedKey);

}  // namespace kestrelle::mlkem
