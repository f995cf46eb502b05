// SPDX-License-Identifier: MIT
#include "age/scrypt_cost.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "age/armor.h"
#include "age/base64.h"

namespace kestrelle::age {
namespace {

TEST(ScryptCost, GrowsWithTheWorkFactorFromWhatUsualFilesCost) {
    const struct {
        int workFactor;
        std::uint64_t memoryBytes;
        const char* told;
    } rows[] = {
        {18, 256ULL << 20, "256 MiB of memory and about 1 second"},
        {20, 1ULL << 30, "1 GiB of memory and about 2 seconds"},
        {22, 4ULL << 30, "4 GiB of memory and about 8 seconds"},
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

// Armored as `age -a` writes it; cut after `lines` lines of Base64, as a look ahead cuts a file.
std::string armored(const std::string& binary, std::size_t lines = SIZE_MAX) {
    std::string text(kArmorBegin);
    text += '\n';
    std::size_t at = 0;
    for (; at < binary.size() && lines > 0; at += 48, --lines) {
        const std::string piece = binary.substr(at, 48);
        text += encodeBase64({reinterpret_cast<const unsigned char*>(piece.data()), piece.size()},
                             Padding::Required) +
                "\n";
    }
    if (at >= binary.size()) text.append(kArmorEnd).append("\n");
    return text;
}

TEST(ScryptCost, AnArmoredFileIsReadAsItsBinaryFormEvenWhereTheLookAheadCutsIt) {
    const std::string binary =
        "age-encryption.org/v1\n-> scrypt c2FsdHNhbHRzYWx0c2FsdA 21\nYWJjZGVmZ2hpamtsbW5vcHFy"
        "c3R1dnd4eXo\n--- bWFjbWFjbWFjbWFjbWFjbWFjbWFjbWFjbWFjbWE\npayload payload payload";
    const struct {
        std::string fileStart;
        std::optional<int> workFactor;
    } rows[] = {
        {armored(binary), 21},
        {armored(binary, 2), 21},
        {"\r\n  " + armored(binary, 2), 21},
        {armored(binary, 1), std::nullopt},  // cut inside the stanza line
        {armored("age-encryption.org/v1\n-> X25519 abc\n"), std::nullopt},
        {std::string(kArmorBegin).append("\n!!!!\n"), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fileStart);
        EXPECT_EQ(scryptWorkFactorOf(row.fileStart), row.workFactor);
    }
}

}  // namespace
}  // namespace kestrelle::age
