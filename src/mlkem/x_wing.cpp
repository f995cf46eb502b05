// SPDX-License-Identifier: MIT
#include "mlkem/x_wing.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "mlkem/internal/keccak.h"
#include "mlkem/internal/wipe.h"
#include "mlkem/ml_kem.h"

namespace kestrelle::mlkem::xwing {
namespace {

// Derives X-Wing key pairs from a seed and runs both directions of the KEM, in which each side
// obtains one ML-KEM and one X25519 shared secret and hashes them into a single result.
// publicKeyOf and decapsulate each rebuild the key pair through expand, since the seed is the only
// stored form of it. encapsulate and decapsulate must give combine the same values in the same
// order, or the two sides end with different secrets.
constexpr std::size_t kX25519Size = 32;
static_assert(kPublicKeySize == kEncapsulationKeySize + kX25519Size);
// In this namespace the bare name means the hybrid's 1120 bytes and hides ML-KEM's 1088, so
// ML-KEM's size needs its mlkem:: prefix.
static_assert(kCiphertextSize == mlkem::kCiphertextSize + kX25519Size);
// The combiner's label, the ASCII picture "\./" over "/^\".
constexpr std::array<std::uint8_t, 6> kLabel{0x5c, 0x2e, 0x2f, 0x2f, 0x5e, 0x5c};

// sodium_init returns 1 when it has already run, so only a negative result is a failure and
// repeated calls are fine.
void requireSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

// The seed expanded: ML-KEM's d and z, then the X25519 secret.
struct ExpandedKey {
    std::array<std::uint8_t, kDecapsulationKeySize> mlkemSecret{};
    std::array<std::uint8_t, kEncapsulationKeySize> mlkemPublic{};
    std::array<std::uint8_t, kX25519Size> x25519Secret{};
    std::array<std::uint8_t, kX25519Size> x25519Public{};
};

void expand(Seed seed, ExpandedKey& key) {
    requireSodium();
    std::array<std::uint8_t, 3 * 32> expanded{};
    keccak::shake256({seed}, expanded);
    const std::span<const std::uint8_t> bytes(expanded);
    generateKeys(bytes.first<32>(), bytes.subspan<32, 32>(), key.mlkemPublic, key.mlkemSecret);
    // Of the 96 expanded bytes, 0 to 31 and 32 to 63 went to ML-KEM; 64 to 95 are left for X25519.
    // They are stored unclamped, as libsodium clamps its own copy in each multiplication.
    std::copy(bytes.begin() + 64, bytes.end(), key.x25519Secret.begin());
    crypto_scalarmult_base(key.x25519Public.data(), key.x25519Secret.data());
    wipe(expanded);
}

// The last three inputs share one type, so swapping two of them still compiles and silently
// changes the secret.
void combine(std::span<const std::uint8_t, kSharedKeySize> mlkemShared,
             std::span<const std::uint8_t, kX25519Size> x25519Shared,
             std::span<const std::uint8_t, kX25519Size> x25519Ciphertext,
             std::span<const std::uint8_t, kX25519Size> x25519Public, SharedSecret out) {
    keccak::sha3_256({mlkemShared, x25519Shared, x25519Ciphertext, x25519Public, kLabel}, out);
}

}  // namespace

void publicKeyOf(Seed seed, std::span<std::uint8_t, kPublicKeySize> publicKey) {
    ExpandedKey key;
    expand(seed, key);
    std::copy(key.mlkemPublic.begin(), key.mlkemPublic.end(), publicKey.begin());
    std::copy(key.x25519Public.begin(), key.x25519Public.end(),
              publicKey.begin() + kEncapsulationKeySize);
    wipe(key);
}

bool encapsulate(PublicKey publicKey,
                 std::span<const std::uint8_t, kEncapsulationRandomSize> random,
                 std::span<std::uint8_t, kCiphertextSize> ciphertext, SharedSecret sharedSecret) {
    requireSodium();
    const auto x25519Public = publicKey.subspan<kEncapsulationKeySize, kX25519Size>();
    const auto ephemeral = random.subspan<32, kX25519Size>();
    std::array<std::uint8_t, kX25519Size> share{};
    std::array<std::uint8_t, kX25519Size> x25519Shared{};
    std::array<std::uint8_t, kSharedKeySize> mlkemShared{};
    std::array<std::uint8_t, mlkem::kCiphertextSize> mlkemCiphertext{};
    crypto_scalarmult_base(share.data(), ephemeral.data());
    // crypto_scalarmult returns nonzero for an all-zero result, and && then skips ML-KEM. Both
    // parts write to locals, so a refusal leaves the caller's buffers untouched.
    const bool valid =
        crypto_scalarmult(x25519Shared.data(), ephemeral.data(), x25519Public.data()) == 0 &&
        mlkem::encapsulate(publicKey.first<kEncapsulationKeySize>(), random.first<32>(),
                           mlkemCiphertext, mlkemShared);
    if (valid) {
        combine(mlkemShared, x25519Shared, share, x25519Public, sharedSecret);
        std::copy(mlkemCiphertext.begin(), mlkemCiphertext.end(), ciphertext.begin());
        std::copy(share.begin(), share.end(), ciphertext.begin() + mlkem::kCiphertextSize);
    }
    // Wiped on refusal too: when ML-KEM rejects its key, the X25519 secret has already been
    // computed.
    wipe(x25519Shared);
    wipe(mlkemShared);
    return valid;
}

bool decapsulate(Seed seed, Ciphertext ciphertext, SharedSecret sharedSecret) {
    ExpandedKey key;
    expand(seed, key);
    const auto share = ciphertext.subspan<mlkem::kCiphertextSize, kX25519Size>();
    std::array<std::uint8_t, kX25519Size> x25519Shared{};
    std::array<std::uint8_t, kSharedKeySize> mlkemShared{};
    // The share is public, so refusing one of low order may take its own time.
    const bool valid =
        crypto_scalarmult(x25519Shared.data(), key.x25519Secret.data(), share.data()) == 0;
    if (valid) {
        mlkem::decapsulate(key.mlkemSecret, ciphertext.first<mlkem::kCiphertextSize>(),
                           mlkemShared);
        combine(mlkemShared, x25519Shared, share, key.x25519Public, sharedSecret);
    }
    wipe(key);
    wipe(x25519Shared);
    wipe(mlkemShared);
    return valid;
}

}  // namespace kestrelle::mlkem::xwing
