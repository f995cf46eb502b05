// SPDX-License-Identifier: MIT
// libsodium 1.0.18 has no HPKE, and the X-Wing KEM is this project's own (src/mlkem/), so the
// key schedule is written here over libsodium's HMAC-SHA256 and ChaCha20-Poly1305.
#include "age/internal/hpke.h"

#include <sodium.h>

#include <array>
#include <string>

#include "age/key_derivation.h"
#include "mlkem/x_wing.h"

namespace kestrelle::age::hpke {
namespace {

constexpr std::size_t kKeySize = crypto_aead_chacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceSize = crypto_aead_chacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_chacha20poly1305_ietf_ABYTES;
constexpr unsigned char kBaseMode = 0x00;
// "HPKE" then the KEM, KDF and AEAD identifiers: X-Wing, HKDF-SHA256, ChaCha20-Poly1305.
constexpr std::array<unsigned char, 10> kSuite{'H',  'P',  'K',  'E',  0x64,
                                               0x7a, 0x00, 0x01, 0x00, 0x03};
constexpr std::string_view kVersion = "HPKE-v1";

using Bytes = std::vector<unsigned char>;

void append(Bytes& to, std::span<const unsigned char> bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}
void append(Bytes& to, std::string_view text) {
    to.insert(to.end(), text.begin(), text.end());
}

// LabeledExtract(salt, label, ikm).
Mac labeledExtract(std::span<const unsigned char> salt, std::string_view label,
                   std::span<const unsigned char> inputKey) {
    Bytes labeled;
    append(labeled, kVersion);
    append(labeled, kSuite);
    append(labeled, label);
    append(labeled, inputKey);
    Mac extracted = hmacSha256(salt, labeled);
    sodium_memzero(labeled.data(), labeled.size());
    return extracted;
}

// LabeledExpand(prk, label, info, length), for a length of one hash block at most.
Mac labeledExpand(const Mac& pseudoRandomKey, std::string_view label,
                  std::span<const unsigned char> info, std::size_t length) {
    Bytes labeled{static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    append(labeled, kVersion);
    append(labeled, kSuite);
    append(labeled, label);
    append(labeled, info);
    labeled.push_back(0x01);  // HKDF-Expand's first block counter
    return hmacSha256(pseudoRandomKey, labeled);
}

// KeySchedule(mode_base, shared_secret, info, psk = "", psk_id = "").
Opener keySchedule(std::span<const unsigned char> sharedSecret, std::string_view info) {
    const Mac pskIdHash = labeledExtract({}, "psk_id_hash", {});
    const Mac infoHash = labeledExtract(
        {}, "info_hash", {reinterpret_cast<const unsigned char*>(info.data()), info.size()});
    Bytes context{kBaseMode};
    append(context, pskIdHash);
    append(context, infoHash);
    Mac secret = labeledExtract(sharedSecret, "secret", {});
    Mac key = labeledExpand(secret, "key", context, kKeySize);
    const Mac nonce = labeledExpand(secret, "base_nonce", context, kNonceSize);
    Opener opener{SecureBytes::copyOf(std::span<const unsigned char>(key).first(kKeySize)),
                  Bytes(nonce.begin(), nonce.begin() + kNonceSize)};
    sodium_memzero(secret.data(), secret.size());
    sodium_memzero(key.data(), key.size());
    return opener;
}

}  // namespace

std::optional<Sealed> sealBase(std::span<const unsigned char> recipientKey, std::string_view info,
                               std::span<const unsigned char> plaintext) {
    namespace xwing = mlkem::xwing;
    if (recipientKey.size() != xwing::kPublicKeySize) return std::nullopt;
    SecureBytes random(xwing::kEncapsulationRandomSize);
    randombytes_buf(random.data(), random.size());
    SecureBytes sharedSecret(xwing::kSharedSecretSize);
    Sealed sealed{Bytes(xwing::kCiphertextSize), Bytes(plaintext.size() + kTagSize)};
    if (!xwing::encapsulate(recipientKey.first<xwing::kPublicKeySize>(),
                            random.span().first<xwing::kEncapsulationRandomSize>(),
                            std::span(sealed.encapsulatedKey).first<xwing::kCiphertextSize>(),
                            sharedSecret.span().first<xwing::kSharedSecretSize>()))
        return std::nullopt;
    const Opener context = keySchedule(sharedSecret.span(), info);
    crypto_aead_chacha20poly1305_ietf_encrypt(sealed.ciphertext.data(), nullptr, plaintext.data(),
                                              plaintext.size(), nullptr, 0, nullptr,
                                              context.nonce.data(), context.key.data());
    return sealed;
}

std::optional<Opener> receiverContext(std::span<const unsigned char> seed,
                                      std::span<const unsigned char> encapsulatedKey,
                                      std::string_view info) {
    namespace xwing = mlkem::xwing;
    SecureBytes sharedSecret(xwing::kSharedSecretSize);
    if (seed.size() != xwing::kSeedSize || encapsulatedKey.size() != xwing::kCiphertextSize ||
        !xwing::decapsulate(seed.first<xwing::kSeedSize>(),
                            encapsulatedKey.first<xwing::kCiphertextSize>(),
                            sharedSecret.span().first<xwing::kSharedSecretSize>()))
        return std::nullopt;
    return keySchedule(sharedSecret.span(), info);
}

std::optional<SecureBytes> open(const Opener& context, std::span<const unsigned char> ciphertext) {
    if (ciphertext.size() < kTagSize) return std::nullopt;
    SecureBytes plaintext(ciphertext.size() - kTagSize);
    if (crypto_aead_chacha20poly1305_ietf_decrypt(plaintext.data(), nullptr, nullptr,
                                                  ciphertext.data(), ciphertext.size(), nullptr, 0,
                                                  context.nonce.data(), context.key.data()) != 0)
        return std::nullopt;
    return plaintext;
}

}  // namespace kestrelle::age::hpke
