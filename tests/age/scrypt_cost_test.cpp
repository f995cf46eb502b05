// SPDX-License-Identifier: MIT
#include "age/scrypt_cost.h"

#include <gtest/gtest.h>

namespace kestrelle::age {
namespace {

TEST(ScryptCost, GrowsWithTheWorkFactorFromWhatUsualFilesCost) {
    const struct {
        int workFactor;
        std::uint64_t memoryBytes;
        const char* told;
    } rows[] = {
        {18, 256ULL << 20, "256 MiB of memory and about 1 seconds"},
        {20, 1ULL << 30, "1 GiB of memory and about 4 seconds"},
        {22, 4ULL << 30, "4 GiB of memory and about 16 seconds"},
    };
    for (const auto& row : rows) {
        const ScryptCost cost = scryptCost(row.workFactor);
        EXPECT_EQ(cost.memoryBytes, row.memoryBytes);
        EXPECT_EQ(describeCost(cost), row.told);
    }
}

TEST(ScryptCost, TheWorkFactorIsReadFromTheScryptStanzaAlone) {
    const struct {
        std::string fileStart;
        std::optional<int> workFactor;
    } rows[] = {
        {"age-encryption.org/v1\n-> scrypt c2FsdHNhbHRzYWx0c2FsdA 22\nbody\n", 22},
        {"age-encryption.org/v1\n-> scrypt c2FsdHNhbHRzYWx0c2FsdA 9\n", 9},
        {"age-encryption.org/v1\n-> X25519 abc\nbody\n", std::nullopt},
        {"age-encryption.org/v1\n-> scrypt c2FsdHNhbHRzYWx0c2FsdA 2x\n", std::nullopt},
        {"age-encryption.org/v1\n-> scrypt c2FsdHNhbHRzYWx0c2FsdA 20", std::nullopt},  // cut
        {"not an age file", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fileStart);
        EXPECT_EQ(scryptWorkFactorOf(row.fileStart), row.workFactor);
    }
}

}  // namespace
}  // namespace kestrelle::age
