// SPDX-License-Identifier: MIT
// X-Wing against its draft's vectors (x-wing/), and the keys and ciphertexts it must refuse.
#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <regex>

#include "mlkem/x_wing.h"
#include "mlkem_test_support.h"

namespace kestrelle::mlkem::xwing::testing {
namespace {

using mlkem::testing::Bytes;
using mlkem::testing::fromHex;
using mlkem::testing::toHex;
using mlkem::testing::Vector;

using PublicKeyBytes = std::array<std::uint8_t, kPublicKeySize>;
using CiphertextBytes = std::array<std::uint8_t, kCiphertextSize>;
using SecretBytes = std::array<std::uint8_t, kSharedSecretSize>;

// The vectors' objects of "name": "hex" pairs.
std::vector<Vector> draftVectors() {
    const std::string text = mlkem::testing::testData("x-wing/test-vectors.json");
    std::vector<Vector> vectors;
    // The first pattern runs from a { to the next }, which is enough while the objects hold no
    // nested ones. The second takes only pairs whose value is a string of lowercase hex; other
    // fields are passed over.
    const std::regex object(R"(\{[^}]*\})"), pair(R"rx("(\w+)": "([0-9a-f]*)")rx");
    for (std::sregex_iterator at(text.begin(), text.end(), object), end; at != end; ++at) {
        Vector vector;
        // A named copy, because the field iterators point into it throughout the inner loop and a
        // temporary would be gone by then.
        const std::string body = at->str();
        for (std::sregex_iterator field(body.begin(), body.end(), pair); field != end; ++field)
            vector[(*field)[1]] = (*field)[2];
        vectors.push_back(vector);
    }
    return vectors;
}

// The span only views the bytes. A temporary may be passed, as in fixed<32>(fromHex(...)), only
// where the span is used up within the same full expression.
template <std::size_t Size>
std::span<const std::uint8_t, Size> fixed(const Bytes& bytes) {
    EXPECT_EQ(bytes.size(), Size);
    return std::span<const std::uint8_t>(bytes).first<Size>();
}

TEST(XWingDraftVectors, PublicKeyEncapsulationAndDecapsulationGiveTheDraftsValues) {
    const std::vector<Vector> vectors = draftVectors();
    // Without this count, a file whose text no longer matched the patterns would give no vectors,
    // and the loop below would pass without testing anything.
    ASSERT_EQ(vectors.size(), 3U);
    for (const Vector& vector : vectors) {
        SCOPED_TRACE(vector.at("seed"));
        const Bytes seed = fromHex(vector.at("seed"));
        PublicKeyBytes publicKey{};
        publicKeyOf(fixed<kSeedSize>(seed), publicKey);
        EXPECT_EQ(toHex(publicKey), vector.at("pk"));
        CiphertextBytes ciphertext{};
        SecretBytes secret{};
        ASSERT_TRUE(encapsulate(publicKey,
                                fixed<kEncapsulationRandomSize>(fromHex(vector.at("eseed"))),
                                ciphertext, secret));
        EXPECT_EQ(toHex(ciphertext), vector.at("ct"));
        EXPECT_EQ(toHex(secret), vector.at("ss"));
        SecretBytes again{};
        ASSERT_TRUE(decapsulate(fixed<kSeedSize>(seed), ciphertext, again));
        EXPECT_EQ(toHex(again), vector.at("ss"));
    }
}

struct Setting {
    PublicKeyBytes publicKey{};
    CiphertextBytes ciphertext{};
    SecretBytes secret{};
    std::array<std::uint8_t, kSeedSize> seed{};
    std::array<std::uint8_t, kEncapsulationRandomSize> random{};
};

// The seed and the randomness are constant, so each test starts from the same valid key,
// ciphertext and secret and then spoils its own copy.
Setting encapsulated() {
    Setting setting;
    setting.seed.fill(7);
    setting.random.fill(9);
    publicKeyOf(setting.seed, setting.publicKey);
    EXPECT_TRUE(encapsulate(setting.publicKey, setting.random, setting.ciphertext, setting.secret));
    return setting;
}

TEST(XWingRefusals, AnX25519ShareOfLowOrderIsRefusedOnBothSides) {
    Setting setting = encapsulated();
    // The identity point (0) and a point of order 8 give an all-zero X25519 secret.
    for (const std::uint8_t lowOrder : {0x00, 0x01}) {
        // The X25519 share is the last 32 bytes, least significant byte first: clearing them and
        // setting the first gives the coordinate 0 or 1. The ML-KEM part stays valid, so only the
        // share can cause the refusal.
        CiphertextBytes ciphertext = setting.ciphertext;
        std::fill(ciphertext.end() - 32, ciphertext.end(), 0);
        ciphertext[ciphertext.size() - 32] = lowOrder;
        SecretBytes secret{};
        EXPECT_FALSE(decapsulate(setting.seed, ciphertext, secret));
        // Beyond returning false, a refusal must leave no part of a secret in the output.
        EXPECT_EQ(secret, SecretBytes{});

        // The public key ends in its X25519 share too, so the same two values are tried on the
        // sender's side.
        PublicKeyBytes publicKey = setting.publicKey;
        std::fill(publicKey.end() - 32, publicKey.end(), 0);
        publicKey[publicKey.size() - 32] = lowOrder;
        CiphertextBytes none{};
        EXPECT_FALSE(encapsulate(publicKey, setting.random, none, secret));
        EXPECT_EQ(none, CiphertextBytes{});
    }
}

// The ML-KEM key comes first in the public key and packs two 12-bit coefficients in three bytes.
// The |= sets only the low half of the second byte, as its high half belongs to the next
// coefficient.
TEST(XWingRefusals, AnMlKemKeyThatFailsTheModulusCheckIsRefused) {
    Setting setting = encapsulated();
    setting.publicKey[0] = 0xFF;  // with the low half of the next byte: 4095, above q
    setting.publicKey[1] |= 0x0F;
    CiphertextBytes none{};
    SecretBytes secret{};
    EXPECT_FALSE(encapsulate(setting.publicKey, setting.random, none, secret));
}

TEST(XWingRefusals, AChangedCiphertextGivesAnotherSecretNotAFailure) {
    const Setting setting = encapsulated();
    // The first byte and the last one of the ML-KEM part (32 bytes of X25519 follow it), then the
    // last byte of the X25519 share. There 0x40 is used, not 0x80, because X25519 ignores the top
    // bit of a share.
    for (const std::size_t at : {std::size_t{0}, kCiphertextSize - 33, kCiphertextSize - 1}) {
        CiphertextBytes ciphertext = setting.ciphertext;
        ciphertext[at] ^= 0x40;
        SecretBytes secret{};
        EXPECT_TRUE(decapsulate(setting.seed, ciphertext, secret)) << at;
        EXPECT_NE(secret, setting.secret) << at;
    }
}

}  // namespace
}  // namespace kestrelle::mlkem::xwing::testing
