// SPDX-License-Identifier: MIT
#include "age/internal/ssh_key_protection.h"

#include <botan/pwdhash.h>
#include <openssl/evp.h>
#include <sodium.h>

#include <array>
#include <exception>
#include <memory>
#include <string>

#include "age/keys.h"

namespace kestrelle::age::ssh {
namespace {

// Cipher names as they stand in the key file. keyCipherNamed compares them byte for byte, so a
// changed letter here makes such keys unknown.
constexpr std::string_view kAes256Ctr = "aes256-ctr";
constexpr std::string_view kAes256Cbc = "aes256-cbc";
constexpr std::string_view kAes256Gcm = "aes256-gcm@openssh.com";
constexpr std::string_view kChaCha20Poly1305 = "chacha20-poly1305@openssh.com";
constexpr std::size_t kAesKeySize = 32;
constexpr std::size_t kAesBlockSize = 16;
// The IV length that EVP_aes_256_gcm expects by default; decryptAes sets no other, so a new value
// here would not reach OpenSSL.
constexpr std::size_t kGcmIvSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kChaChaKeySize = 32;
// OpenSSH's ChaCha20-Poly1305 takes two keys: the first encrypts, the second only the lengths
// of packets, which a key file has none of.
constexpr std::size_t kChaChaKeysSize = 2 * kChaChaKeySize;
// A stream cipher needs no whole blocks, but the section in a key file is still padded, here to a
// multiple of 8.
constexpr std::size_t kChaChaBlockSize = 8;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// AES-256 in CTR or CBC mode (the section fills its blocks: no padding of the cipher's), or in
// GCM with its tag, straight into locked memory.
std::optional<SecureBytes> decryptAes(const EVP_CIPHER* cipher, const SecureBytes& keyAndIv,
                                      std::span<const unsigned char> encrypted,
                                      std::span<const unsigned char> tag) {
    const CipherContext context(EVP_CIPHER_CTX_new());
    SecureBytes plain(encrypted.size());
    int written = 0;
    // keyAndIv is one run of derived bytes: the key is the first 32, the IV starts at byte 32.
    // With padding off and whole blocks, the update call already gives out every byte, so a
    // shorter count is reported as a failure of OpenSSL and not as a wrong passphrase.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), cipher, nullptr, keyAndIv.data(),
                           keyAndIv.data() + kAesKeySize) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &written, encrypted.data(),
                          static_cast<int>(encrypted.size())) != 1 ||
        static_cast<std::size_t>(written) != encrypted.size())
        throw KeyError("OpenSSL's AES cannot decrypt the OpenSSH private key");
    // The tag has to be set before the final call, which is where GCM compares it. CTR and CBC
    // come with an empty tag and skip this.
    if (!tag.empty() &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()),
                            const_cast<unsigned char*>(tag.data())) != 1)
        throw KeyError("OpenSSL's AES-GCM takes no tag");
    int last = 0;
    // For GCM this fails when the tag does not match, and the unverified plain text is wiped as it
    // goes. CTR and CBC have no such check: a wrong passphrase gives garbage here, which
    // PrivateKeyFile::identityOf has to notice.
    if (EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1) return std::nullopt;
    return plain;
}

// chacha20-poly1305@openssh.com over a section at packet number 0: the Poly1305 key is the
// first block of the key stream, the text is encrypted from the second on, and the tag covers
// the encrypted text alone.
std::optional<SecureBytes> decryptChaCha(const SecureBytes& keys,
                                         std::span<const unsigned char> encrypted,
                                         std::span<const unsigned char> tag) {
    constexpr std::array<unsigned char, crypto_stream_chacha20_NONCEBYTES> kPacketNumber{};
    constexpr std::uint64_t kFirstTextBlock = 1;
    SecureBytes polyKey(crypto_onetimeauth_poly1305_KEYBYTES);
    // Only the first 32 of the 64 bytes in keys are read, here and below. The rest of block 0 is
    // left unused, so the tag's key and the text never share key stream.
    crypto_stream_chacha20(polyKey.data(), polyKey.size(), kPacketNumber.data(), keys.data());
    // Checked before anything is decrypted; a wrong passphrase and changed bytes look the same
    // here.
    if (crypto_onetimeauth_poly1305_verify(tag.data(), encrypted.data(), encrypted.size(),
                                           polyKey.data()) != 0)
        return std::nullopt;
    SecureBytes plain(encrypted.size());
    crypto_stream_chacha20_xor_ic(plain.data(), encrypted.data(), encrypted.size(),
                                  kPacketNumber.data(), kFirstTextBlock, keys.data());
    return plain;
}

}  // namespace

std::optional<KeyCipher> keyCipherNamed(std::string_view name) {
    if (name == kAes256Ctr) return KeyCipher::Aes256Ctr;
    if (name == kAes256Cbc) return KeyCipher::Aes256Cbc;
    if (name == kAes256Gcm) return KeyCipher::Aes256Gcm;
    if (name == kChaCha20Poly1305) return KeyCipher::ChaCha20Poly1305;
    return std::nullopt;
}

// Key and IV sizes add up to what bcrypt_pbkdf must derive: 32 + 16 = 48 bytes for CTR and CBC, 32
// + 12 = 44 for GCM, and 64 + 0 for ChaCha20-Poly1305, whose nonce is fixed. The last number is
// the length of the tag after the section, 0 for none.
CipherShape shapeOf(KeyCipher cipher) {
    switch (cipher) {
        case KeyCipher::Aes256Ctr:
        case KeyCipher::Aes256Cbc:
            return {kAesKeySize, kAesBlockSize, kAesBlockSize, 0};
        case KeyCipher::Aes256Gcm:
            return {kAesKeySize, kGcmIvSize, kAesBlockSize, kTagSize};
        case KeyCipher::ChaCha20Poly1305:
            break;
    }
    return {kChaChaKeysSize, 0, kChaChaBlockSize, kTagSize};
}

SecureBytes bcryptPbkdf(const SecureBytes& passphrase, std::span<const unsigned char> salt,
                        std::uint32_t rounds, std::size_t size) {
    SecureBytes derived(size);
    // Whatever Botan throws becomes a KeyError, so a caller has one type to catch for a failed
    // derivation.
    try {
        const auto family = Botan::PasswordHashFamily::create_or_throw("Bcrypt-PBKDF");
        family->from_iterations(rounds)->derive_key(
            derived.data(), derived.size(), reinterpret_cast<const char*>(passphrase.data()),
            passphrase.size(), salt.data(), salt.size());
    } catch (const std::exception& error) {
        throw KeyError(std::string("bcrypt_pbkdf failed: ") + error.what());
    }
    return derived;
}

std::optional<SecureBytes> decryptSection(KeyCipher cipher, const SecureBytes& keyAndIv,
                                          std::span<const unsigned char> encrypted,
                                          std::span<const unsigned char> tag) {
    switch (cipher) {
        case KeyCipher::Aes256Ctr:
            return decryptAes(EVP_aes_256_ctr(), keyAndIv, encrypted, {});
        case KeyCipher::Aes256Cbc:
            return decryptAes(EVP_aes_256_cbc(), keyAndIv, encrypted, {});
        case KeyCipher::Aes256Gcm:
            return decryptAes(EVP_aes_256_gcm(), keyAndIv, encrypted, tag);
        case KeyCipher::ChaCha20Poly1305:
            break;
    }
    return decryptChaCha(keyAndIv, encrypted, tag);
}

}  // namespace kestrelle::age::ssh
