// SPDX-License-Identifier: MIT
// ML-KEM-768 against the public vectors of cctv/ (see its README): each step's intermediate
// values, the modulus check's bad keys, the unlucky sampling, the strcmp cases, and 10,000
// random cases folded into one hash, in the draft's key generation and the standard's.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <functional>
#include <sstream>

#include "mlkem/internal/keccak.h"
#include "mlkem/internal/key_seeds.h"
#include "mlkem/internal/polynomial.h"
#include "mlkem/ml_kem.h"
#include "mlkem_test_support.h"

namespace kestrelle::mlkem::testing {
namespace {

using EncapsulationKeyBytes = std::array<std::uint8_t, kEncapsulationKeySize>;
using DecapsulationKeyBytes = std::array<std::uint8_t, kDecapsulationKeySize>;
using CiphertextBytes = std::array<std::uint8_t, kCiphertextSize>;
using KeyBytes = std::array<std::uint8_t, kSharedKeySize>;

template <std::size_t Size>
std::span<const std::uint8_t, Size> fixed(const Bytes& bytes) {
    EXPECT_EQ(bytes.size(), Size);
    return std::span<const std::uint8_t>(bytes).first<Size>();
}

// KeyGen as FIPS 203's draft had it, (rho, sigma) = G(d), as the cctv/ vectors were made.
void draftKeys(Random d, Random z, EncapsulationKeyBytes& ek, DecapsulationKeyBytes& dk) {
    std::array<std::uint8_t, 64> rhoSigma{};
    keccak::sha3_512({d}, rhoSigma);
    generateKeysFromSeeds(std::span(rhoSigma).first<32>(), std::span(rhoSigma).subspan<32, 32>(), z,
                          ek, dk);
}

void standardKeys(Random d, Random z, EncapsulationKeyBytes& ek, DecapsulationKeyBytes& dk) {
    generateKeys(d, z, ek, dk);
}

using KeyGeneration =
    std::function<void(Random, Random, EncapsulationKeyBytes&, DecapsulationKeyBytes&)>;

// One whole run from d, z and m: its keys, ciphertext and key as the vector gives them, and
// the same key decapsulated again.
void expectRun(const Vector& vector, const KeyGeneration& keys) {
    EncapsulationKeyBytes ek{};
    DecapsulationKeyBytes dk{};
    keys(fixed<32>(fromHex(vector.at("d"))), fixed<32>(fromHex(vector.at("z"))), ek, dk);
    EXPECT_EQ(toHex(ek), vector.at("ek"));
    EXPECT_EQ(toHex(dk), vector.at("dk"));
    CiphertextBytes ciphertext{};
    KeyBytes key{};
    ASSERT_TRUE(encapsulate(ek, fixed<32>(fromHex(vector.at("m"))), ciphertext, key));
    EXPECT_EQ(toHex(ciphertext), vector.at("c"));
    EXPECT_EQ(toHex(key), vector.at("K"));
    KeyBytes again{};
    decapsulate(dk, ciphertext, again);
    EXPECT_EQ(again, key);
}

TEST(MlKemIntermediateValues, KeyGenerationEncapsulationAndDecapsulationGiveEachValue) {
    const std::vector<Vector> vectors = vectorsOf(testData("cctv/intermediate-ML-KEM-768.txt"));
    ASSERT_EQ(vectors.size(), 1U);
    const Vector& vector = vectors.front();
    expectRun(vector, draftKeys);

    // The public matrix, sampled from rho, and its product with the secret (t̂).
    const Bytes rho = fromHex(vector.at("ρ"));
    Bytes matrix;
    for (std::uint8_t i = 0; i < 3; ++i) {
        for (std::uint8_t j = 0; j < 3; ++j) {
            const std::array<std::uint8_t, 2> indices{j, i};
            keccak::Shake128Stream stream({rho, indices});
            std::array<std::uint8_t, kEncodedPolynomialSize> encoded{};
            encode12(sampleNtt(stream), encoded);
            matrix.insert(matrix.end(), encoded.begin(), encoded.end());
        }
    }
    EXPECT_EQ(toHex(matrix), vector.at("A"));
    EXPECT_EQ(vector.at("ek").substr(0, vector.at("t").size()), vector.at("t"));

    // A ciphertext not made by the key gives the key drawn from z and the ciphertext.
    CiphertextBytes other{};
    const Bytes ciphertext = fromHex(vector.at("c"));
    std::copy(ciphertext.begin(), ciphertext.end(), other.begin());
    other[0] ^= 1;
    KeyBytes rejected{};
    decapsulate(fixed<kDecapsulationKeySize>(fromHex(vector.at("dk"))), other, rejected);
    KeyBytes expected{};
    keccak::shake256({fixed<32>(fromHex(vector.at("z"))), other}, expected);
    EXPECT_EQ(rejected, expected);
    KeyBytes ownRejection{};
    keccak::shake256({fixed<32>(fromHex(vector.at("z"))), ciphertext}, ownRejection);
    EXPECT_EQ(toHex(ownRejection), vector.at("KBar"));
}

TEST(MlKemModulusCheck, RefusesEveryKeyWithACoefficientNotBelowQ) {
    std::istringstream lines(testData("cctv/modulus-ML-KEM-768.txt.gz"));
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        const Bytes ek = fromHex(line);
        CiphertextBytes ciphertext{};
        KeyBytes key{};
        EXPECT_FALSE(
            encapsulate(fixed<kEncapsulationKeySize>(ek), fixed<32>(Bytes(32)), ciphertext, key))
            << "line " << count + 1;
        EXPECT_EQ(ciphertext, CiphertextBytes{});
    }
    EXPECT_EQ(count, 780U);  // every value from q to 4095, each at one position or another
}

TEST(MlKemUnluckySampling, AMatrixThatReadsFarIntoTheStreamStillComesRight) {
    const std::vector<Vector> vectors = vectorsOf(testData("cctv/unluckysample-ML-KEM-768.txt"));
    ASSERT_EQ(vectors.size(), 1U);
    expectRun(vectors.front(), draftKeys);
}

TEST(MlKemStrcmp, ACiphertextThatDiffersAfterAZeroByteIsRejected) {
    const std::vector<Vector> vectors = vectorsOf(testData("cctv/strcmp-ML-KEM-768.txt"));
    ASSERT_EQ(vectors.size(), 1U);
    const Vector& vector = vectors.front();
    KeyBytes key{};
    decapsulate(fixed<kDecapsulationKeySize>(fromHex(vector.at("dk"))),
                fixed<kCiphertextSize>(fromHex(vector.at("c"))), key);
    EXPECT_EQ(toHex(key), vector.at("K"));
}

// SHAKE-128, absorbed and squeezed once, as the accumulated run's random source and its
// running hash.
class Shake128 {
public:
    Shake128() : context_(EVP_MD_CTX_new()) {
        EXPECT_EQ(EVP_DigestInit_ex(context_, EVP_shake128(), nullptr), 1);
    }
    ~Shake128() { EVP_MD_CTX_free(context_); }
    Shake128(const Shake128&) = delete;
    Shake128& operator=(const Shake128&) = delete;
    void write(std::span<const std::uint8_t> bytes) {
        EXPECT_EQ(EVP_DigestUpdate(context_, bytes.data(), bytes.size()), 1);
    }
    Bytes read(std::size_t size) {
        Bytes out(size);
        EXPECT_EQ(EVP_DigestFinalXOF(context_, out.data(), out.size()), 1);
        return out;
    }

private:
    EVP_MD_CTX* context_;
};

struct AccumulatedRun {
    const char* name;
    KeyGeneration keys;
    const char* hash;  // of 10,000 consecutive cases
};

class MlKemAccumulated : public ::testing::TestWithParam<AccumulatedRun> {};

TEST_P(MlKemAccumulated, TenThousandRandomCasesHashToThePublishedValue) {
    constexpr std::size_t kCases = 10000;
    constexpr std::size_t kDrawn = 3 * kRandomSize + kCiphertextSize;  // d, z, m, a ciphertext
    Shake128 source;
    const Bytes random = source.read(kCases * kDrawn);
    Shake128 outputs;
    for (std::size_t i = 0; i < kCases; ++i) {
        const std::span<const std::uint8_t> drawn(random.data() + i * kDrawn, kDrawn);
        EncapsulationKeyBytes ek{};
        DecapsulationKeyBytes dk{};
        GetParam().keys(drawn.first<32>(), drawn.subspan<32, 32>(), ek, dk);
        CiphertextBytes ciphertext{};
        KeyBytes key{};
        ASSERT_TRUE(encapsulate(ek, drawn.subspan<64, 32>(), ciphertext, key));
        KeyBytes again{};
        decapsulate(dk, ciphertext, again);
        ASSERT_EQ(again, key) << "case " << i;
        KeyBytes rejected{};
        decapsulate(dk, drawn.subspan<96, kCiphertextSize>(), rejected);
        outputs.write(ek);
        outputs.write(dk);
        outputs.write(ciphertext);
        outputs.write(key);
        outputs.write(rejected);
    }
    EXPECT_EQ(toHex(outputs.read(32)), GetParam().hash);
}

// The draft's hash from cctv/'s README; the standard's from the same README upstream today.
INSTANTIATE_TEST_SUITE_P(
    KeyGenerations, MlKemAccumulated,
    ::testing::Values(
        AccumulatedRun{"Draft", draftKeys,
                       "f7db260e1137a742e05fe0db9525012812b004d29040a5b606aad3d134b548d3"},
        AccumulatedRun{"Standard", standardKeys,
                       "f959d18d3d1180121433bf0e05f11e7908cf9d03edc150b2b07cb90bef5bc1c1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrelle::mlkem::testing
