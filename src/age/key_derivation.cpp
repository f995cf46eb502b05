// SPDX-License-Identifier: MIT
#include "age/key_derivation.h"

#include <sodium.h>

#include <cstdint>
#include <new>
#include <stdexcept>

#include "age/internal/scrypt.h"
#include "age/internal/sodium_pointer.h"
#include "files/bytes.h"

namespace kestrelle::age {
namespace {

constexpr std::uint32_t kScryptBlockSize = 8;      // r
constexpr std::uint32_t kScryptParallelism = 1;    // p
constexpr unsigned char kFirstExpandBlock = 0x01;  // HKDF's counter for T(1)

// Keeps the state of an HMAC, which holds key material, in locked memory.
class Hmac {
public:
    explicit Hmac(std::span<const unsigned char> key)
        : state_(sizeof(crypto_auth_hmacsha256_state)) {
        crypto_auth_hmacsha256_init(state(), internal::sodiumPointer(key), key.size());
    }
    void update(std::span<const unsigned char> bytes) {
        crypto_auth_hmacsha256_update(state(), internal::sodiumPointer(bytes), bytes.size());
    }
    void finish(unsigned char* mac) { crypto_auth_hmacsha256_final(state(), mac); }

private:
    crypto_auth_hmacsha256_state* state() {
        return reinterpret_cast<crypto_auth_hmacsha256_state*>(state_.data());
    }
    SecureBytes state_;
};

}  // namespace

Mac hmacSha256(std::span<const unsigned char> key, std::span<const unsigned char> message) {
    Mac mac{};
    Hmac hmac(key);
    hmac.update(message);
    hmac.finish(mac.data());
    return mac;
}

SecureBytes hkdfSha256(std::span<const unsigned char> inputKey, std::span<const unsigned char> salt,
                       std::string_view info) {
    // An absent salt is a string of zeros as long as the hash; HMAC pads an empty key the same.
    static constexpr std::array<unsigned char, crypto_auth_hmacsha256_BYTES> kNoSalt{};
    SecureBytes pseudoRandomKey(crypto_auth_hmacsha256_BYTES);
    Hmac extract(salt.empty() ? std::span<const unsigned char>(kNoSalt) : salt);
    extract.update(inputKey);
    extract.finish(pseudoRandomKey.data());

    SecureBytes key(kKeySize);
    Hmac expand(pseudoRandomKey.span());
    expand.update(files::bytesOf(info));
    expand.update({&kFirstExpandBlock, 1});
    expand.finish(key.data());
    return key;
}

SecureBytes scrypt(std::span<const unsigned char> passphrase, std::span<const unsigned char> salt,
                   int workFactor) {
    SecureBytes key(kKeySize);
    try {
        internal::scrypt(passphrase, salt, std::uint64_t{1} << workFactor, kScryptBlockSize,
                         kScryptParallelism, key.span(), internal::programSalsaCore());
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("not enough memory to derive the key from the passphrase");
    }
    return key;
}

void runKeyDerivation(const KeyDerivation& deriveKey, const std::function<void()>& derive) {
    if (deriveKey) {
        deriveKey(derive);
    } else {
        derive();
    }
}

}  // namespace kestrelle::age
