// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include <openssl/types.h>

// The SHA-3 functions ML-KEM and X-Wing are made of (FIPS 202), from OpenSSL: each hashes the
// concatenation of its parts.
namespace kestrelle::mlkem::keccak {

using Bytes = std::span<const std::uint8_t>;
using Parts = std::initializer_list<Bytes>;

void sha3_256(Parts parts, std::span<std::uint8_t, 32> out);
void sha3_512(Parts parts, std::span<std::uint8_t, 64> out);
void shake256(Parts parts, std::span<std::uint8_t> out);

// SHAKE-128 read as a stream. OpenSSL 3.0 squeezes an XOF once only, so the stream is the
// absorbed state kept aside, and each read beyond what was squeezed squeezes a longer output
// from a copy of it: the output of an XOF is the same however long it is cut.
class Shake128Stream {
public:
    explicit Shake128Stream(Parts parts);
    ~Shake128Stream();
    Shake128Stream(const Shake128Stream&) = delete;
    Shake128Stream& operator=(const Shake128Stream&) = delete;

    void read(std::span<std::uint8_t> out);

private:
    EVP_MD_CTX* absorbed_;
    std::vector<std::uint8_t> squeezed_;
    std::size_t readSoFar_ = 0;
};

}  // namespace kestrelle::mlkem::keccak
