// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "age/secure_bytes.h"

// The payload: a 16-byte nonce, then the text in chunks of 64 KiB, each sealed with
// ChaCha20-Poly1305 under the payload key and a nonce of its own (the STREAM construction).
namespace kestrelle::age {

inline constexpr std::size_t kPayloadNonceSize = 16;
inline constexpr std::size_t kChunkSize = 64 * 1024;
inline constexpr std::size_t kTagSize = 16;
inline constexpr std::size_t kSealedChunkSize = kChunkSize + kTagSize;

using PayloadNonce = std::array<unsigned char, kPayloadNonceSize>;

// Seals or opens the chunks of one payload in order, counting them.
class PayloadCipher {
public:
    PayloadCipher(const SecureBytes& fileKey, const PayloadNonce& nonce);

    // Seals the next chunk into `sealed`, which has room for the chunk and its tag.
    void seal(std::span<const unsigned char> chunk, bool last, std::span<unsigned char> sealed);
    // Opens the next chunk into `chunk`; false when its tag does not match for that place and
    // flag, and then nothing is counted.
    bool open(std::span<const unsigned char> sealed, bool last, std::span<unsigned char> chunk);
    // Whether the next chunk would open as it stands, without taking it.
    bool wouldOpen(std::span<const unsigned char> sealed, bool last) const;

    std::uint64_t chunksDone() const { return counter_; }

private:
    using ChunkNonce = std::array<unsigned char, 12>;
    ChunkNonce nonceFor(bool last) const;

    SecureBytes key_;
    std::uint64_t counter_ = 0;
};

}  // namespace kestrelle::age
