// SPDX-License-Identifier: MIT
#include "services/random_generator.h"

#include <bit>
#include <cstdint>

namespace kestrelle::services {

void RandomGenerator::randomize(double seed) {
    // Every bit of the seed counts, so that seeds a fraction of a second apart differ.
    const auto bits = std::bit_cast<std::uint64_t>(seed);
    std::seed_seq sequence{static_cast<std::uint32_t>(bits),
                           static_cast<std::uint32_t>(bits >> 32)};
    engine_.seed(sequence);
}

double RandomGenerator::next() {
    // The top 53 bits as a fraction: never 1, which uniform_real_distribution can round up to.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace kestrelle::services
