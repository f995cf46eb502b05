// SPDX-License-Identifier: MIT
#include "age/bcrypt_cost.h"

namespace kestrelle::age {

namespace {

// bcrypt_pbkdf makes its key 32 bytes at a time, each the work of every round again.
constexpr std::size_t kBlockSize = 32;
// One round of one block took 3.2 ms on the 2-core machine the benchmarks ran on.
constexpr double kSecondsPerBlockRound = 0.0032;

}  // namespace

double bcryptSeconds(std::uint32_t rounds, std::size_t keySize) {
    const std::size_t blocks = (keySize + kBlockSize - 1) / kBlockSize;
    return kSecondsPerBlockRound * static_cast<double>(rounds) * static_cast<double>(blocks);
}

}  // namespace kestrelle::age
