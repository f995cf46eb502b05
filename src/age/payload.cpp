// SPDX-License-Identifier: MIT
#include "age/payload.h"

#include <sodium.h>

#include "age/key_derivation.h"
#include "services/secret_text.h"

namespace kestrelle::age {
namespace {

// Derives one payload key from the file key and the payload nonce, then runs ChaCha20-Poly1305 on
// each chunk under it. The chunk nonce comes from a counter that seal and open both advance, so
// chunks must be passed in their order in the payload, and one object should serve a single
// direction. wouldOpen leaves the counter alone.
constexpr unsigned char kLastChunkFlag = 0x01;
constexpr int kBitsPerByte = 8;

static_assert(kTagSize == crypto_aead_chacha20poly1305_ietf_ABYTES);

}  // namespace

PayloadCipher::PayloadCipher(const SecureBytes& fileKey, const PayloadNonce& nonce)
    : key_(hkdfSha256(fileKey.span(), nonce, "payload")) {
    static_assert(std::tuple_size_v<ChunkNonce> == crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
}

// Eleven bytes of big-endian chunk counter, then the flag of the last chunk.
PayloadCipher::ChunkNonce PayloadCipher::nonceFor(bool last) const {
    ChunkNonce nonce{};
    std::uint64_t counter = counter_;
    // Fills from byte 10 down, leaving byte 11 for the flag: counter 258 puts 2 in byte 10 and 1
    // in byte 9, then stops at zero.
    for (std::size_t i = nonce.size() - 1; i-- > 0 && counter != 0; counter >>= kBitsPerByte)
        nonce[i] = static_cast<unsigned char>(counter);
    nonce.back() = last ? kLastChunkFlag : 0;
    return nonce;
}

void PayloadCipher::seal(std::span<const unsigned char> chunk, bool last,
                         std::span<unsigned char> sealed) {
    const ChunkNonce nonce = nonceFor(last);
    crypto_aead_chacha20poly1305_ietf_encrypt(sealed.data(), nullptr, chunk.data(), chunk.size(),
                                              nullptr, 0, nullptr, nonce.data(), key_.data());
    // Moving on after every chunk keeps a nonce from being used twice under this key.
    ++counter_;
}

bool PayloadCipher::open(std::span<const unsigned char> sealed, bool last,
                         std::span<unsigned char> chunk) {
    const ChunkNonce nonce = nonceFor(last);
    // The size test comes first, as a chunk shorter than its tag holds nothing to decrypt.
    if (sealed.size() < kTagSize ||
        crypto_aead_chacha20poly1305_ietf_decrypt(chunk.data(), nullptr, nullptr, sealed.data(),
                                                  sealed.size(), nullptr, 0, nonce.data(),
                                                  key_.data()) != 0) {
        return false;
    }
    // Reached only on success, so a refused chunk can be tried again with the other flag.
    ++counter_;
    return true;
}

bool PayloadCipher::wouldOpen(std::span<const unsigned char> sealed, bool last) const {
    if (sealed.size() < kTagSize) return false;
    const ChunkNonce nonce = nonceFor(last);
    services::SecretTextPiece ignored(sealed.size() - kTagSize);
    return crypto_aead_chacha20poly1305_ietf_decrypt(ignored.data(), nullptr, nullptr,
                                                     sealed.data(), sealed.size(), nullptr, 0,
                                                     nonce.data(), key_.data()) == 0;
}

}  // namespace kestrelle::age
