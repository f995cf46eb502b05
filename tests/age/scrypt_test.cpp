// SPDX-License-Identifier: MIT
#include "age/internal/scrypt.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "age/key_derivation.h"
#include "files/bytes.h"

namespace kestrelle::age::internal {
namespace {

using Bytes = std::vector<unsigned char>;
using files::bytesOf;

Bytes fromHex(std::string_view hex) {
    Bytes bytes(hex.size() / 2);
    std::size_t length = 0;
    EXPECT_EQ(sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length,
                             nullptr),
              0);
    bytes.resize(length);
    return bytes;
}

std::vector<SalsaCore> coresOfThisBuild() {
    std::vector<SalsaCore> cores;
    for (SalsaCore core : {SalsaCore::Portable, SalsaCore::Sse2}) {
        if (hasSalsaCore(core)) cores.push_back(core);
    }
    return cores;
}

class ScryptCoreTest : public ::testing::TestWithParam<SalsaCore> {};

// RFC 7914 section 8.
TEST_P(ScryptCoreTest, Salsa20_8CoreGivesTheRfcVector) {
    Bytes block = fromHex(
        "7e879a214f3ec9867ca940e641718f26baee555b8c61c1b50df846116dcd3b1d"
        "ee24f319df9b3d8514121e4b5ac5aa3276021d2909c74829edebc68db8b8c25e");
    salsa20_8(std::span<unsigned char, kSalsaBlockSize>(block), GetParam());
    EXPECT_EQ(block, fromHex("a41f859c6608cc993b81cacb020cef05044b2181a2fd337dfd7b1c6396682f29"
                             "b4393168e3c9e6bcfe6bc5b7a06d96bae424cc102c91745c24ad673dc7618f81"));
}

// RFC 7914 section 12, but for the fourth vector, which takes 1 GiB: the third has its r and p.
TEST_P(ScryptCoreTest, ScryptGivesTheRfcVectors) {
    const struct {
        std::string_view passphrase;
        std::string_view salt;
        std::uint64_t cost;
        std::uint32_t blockSize;
        std::uint32_t parallelism;
        std::string_view key;
    } rows[] = {
        {"", "", 16, 1, 1,
         "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442"
         "fcd0069ded0948f8326a753a0fc81f17e8d3e0fb2e0d3628cf35e20c38d18906"},
        {"password", "NaCl", 1024, 8, 16,
         "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162"
         "2eaf30d92e22a3886ff109279d9830dac727afb94a83ee6d8360cbdfa2cc0640"},
        {"pleaseletmein", "SodiumChloride", 16384, 8, 1,
         "7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"
         "d5432955613f0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887"},
    };
    for (const auto& row : rows) {
        const Bytes expected = fromHex(row.key);
        Bytes key(expected.size());
        scrypt(bytesOf(row.passphrase), bytesOf(row.salt), row.cost, row.blockSize, row.parallelism,
               key, GetParam());
        EXPECT_EQ(key, expected) << "N = " << row.cost;
    }
}

TEST_P(ScryptCoreTest, CostsThatAreNoPowerOfTwoOrPastTwoToThe32AreRefused) {
    std::array<unsigned char, kKeySize> key{};
    for (std::uint64_t cost : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{3},
                               std::uint64_t{1000}, std::uint64_t{1} << 33}) {
        EXPECT_THROW(scrypt(bytesOf("pass"), bytesOf("salt"), cost, 8, 1, key, GetParam()),
                     std::invalid_argument)
            << "N = " << cost;
    }
    EXPECT_THROW(scrypt(bytesOf("pass"), bytesOf("salt"), 16, 0, 1, key, GetParam()),
                 std::invalid_argument);
    EXPECT_THROW(scrypt(bytesOf("pass"), bytesOf("salt"), 16, 8, 0, key, GetParam()),
                 std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(EachCore, ScryptCoreTest, ::testing::ValuesIn(coresOfThisBuild()),
                         [](const auto& info) {
                             return info.param == SalsaCore::Sse2 ? "Sse2" : "Portable";
                         });

// age's key derivation is scrypt at r = 8, p = 1: the first 32 bytes of the RFC's third key.
TEST(AgeScrypt, GivesTheStartOfTheRfcVectorOfItsBlockSize) {
    constexpr int kWorkFactor = 14;  // N = 16384
    const SecureBytes key =
        age::scrypt(bytesOf("pleaseletmein"), bytesOf("SodiumChloride"), kWorkFactor);
    EXPECT_EQ(Bytes(key.data(), key.data() + key.size()),
              fromHex("7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"));
}

}  // namespace
}  // namespace kestrelle::age::internal
