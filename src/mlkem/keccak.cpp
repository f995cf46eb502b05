// SPDX-License-Identifier: MIT
#include "mlkem/internal/keccak.h"

#include <openssl/evp.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace kestrelle::mlkem::keccak {
namespace {

// SHAKE-128's rate: the stream squeezes whole blocks of it.
constexpr std::size_t kShake128Block = 168;
// Enough for the matrix sampling but about once in a hundred (it needs some 470 bytes on
// average), when a second, longer squeeze follows.
constexpr std::size_t kFirstSqueeze = 3 * kShake128Block;

// Fetched once: OpenSSL's implicit fetch on each use would cost more than the hash itself.
const EVP_MD* algorithm(const char* name) {
    // The fetched reference is not freed: the functions below keep it in statics for the life of
    // the process.
    const EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    if (md == nullptr) throw std::runtime_error(std::string("OpenSSL offers no ") + name);
    return md;
}
const EVP_MD* sha3_256Algorithm() {
    // Initialised by the first call, once even among threads; should the fetch throw, the static
    // stays unset and the next call tries again.
    static const EVP_MD* const md = algorithm("SHA3-256");
    return md;
}
const EVP_MD* sha3_512Algorithm() {
    static const EVP_MD* const md = algorithm("SHA3-512");
    return md;
}
const EVP_MD* shake128Algorithm() {
    static const EVP_MD* const md = algorithm("SHAKE128");
    return md;
}
const EVP_MD* shake256Algorithm() {
    static const EVP_MD* const md = algorithm("SHAKE256");
    return md;
}

// Gives a context that has taken in the parts in order but is not yet finalised. The caller owns
// it and must free it or hand it to finish().
EVP_MD_CTX* absorbed(const EVP_MD* md, Parts parts) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context == nullptr) throw std::bad_alloc();
    bool ok = EVP_DigestInit_ex(context, md, nullptr) == 1;
    for (const Bytes part : parts)
        ok = ok && EVP_DigestUpdate(context, part.data(), part.size()) == 1;
    if (!ok) {
        EVP_MD_CTX_free(context);
        throw std::runtime_error("OpenSSL could not hash");
    }
    return context;
}

// Takes over the context and frees it whether or not finalising worked, so callers must not use it
// afterwards. A fixed digest takes no heed of the size of `out` and writes its full length, which
// the 32- and 64-byte spans of the SHA-3 functions match.
void finish(EVP_MD_CTX* context, std::span<std::uint8_t> out, bool extendable) {
    const bool ok = extendable ? EVP_DigestFinalXOF(context, out.data(), out.size()) == 1
                               : EVP_DigestFinal_ex(context, out.data(), nullptr) == 1;
    EVP_MD_CTX_free(context);
    if (!ok) throw std::runtime_error("OpenSSL could not hash");
}

}  // namespace

void sha3_256(Parts parts, std::span<std::uint8_t, 32> out) {
    finish(absorbed(sha3_256Algorithm(), parts), out, false);
}

void sha3_512(Parts parts, std::span<std::uint8_t, 64> out) {
    finish(absorbed(sha3_512Algorithm(), parts), out, false);
}

void shake256(Parts parts, std::span<std::uint8_t> out) {
    finish(absorbed(shake256Algorithm(), parts), out, true);
}

Shake128Stream::Shake128Stream(Parts parts) : absorbed_(absorbed(shake128Algorithm(), parts)) {}

Shake128Stream::~Shake128Stream() {
    EVP_MD_CTX_free(absorbed_);
}

void Shake128Stream::read(std::span<std::uint8_t> out) {
    const std::size_t needed = readSoFar_ + out.size();
    if (needed > squeezed_.size()) {
        // Doubling keeps the squeezes few: the first gives 504 bytes, and a 3-byte read starting
        // at 504 needs 507, so the next gives 1008.
        std::size_t length = std::max(squeezed_.size() * 2, kFirstSqueeze);
        while (length < needed) length *= 2;
        EVP_MD_CTX* copy = EVP_MD_CTX_new();
        if (copy == nullptr) throw std::bad_alloc();
        // Finalising ends a context's use, so absorbed_ itself must stay unfinalised for later
        // squeezes.
        if (EVP_MD_CTX_copy_ex(copy, absorbed_) != 1) {
            EVP_MD_CTX_free(copy);
            throw std::runtime_error("OpenSSL could not hash");
        }
        squeezed_.resize(length);
        // Refills the buffer from the stream's start, so readSoFar_ keeps its meaning; finish()
        // also frees the copy.
        finish(copy, squeezed_, true);
    }
    std::copy_n(squeezed_.begin() + static_cast<std::ptrdiff_t>(readSoFar_), out.size(),
                out.begin());
    readSoFar_ = needed;
}

}  // namespace kestrelle::mlkem::keccak
