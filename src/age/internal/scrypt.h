// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// scrypt (RFC 7914) of our own, for any cost: libsodium's and OpenSSL's take longer at age's
// work factor than Go's, which `age` uses (bench/scrypt_kdf measures the three).
namespace kestrelle::age::internal {

inline constexpr std::size_t kSalsaBlockSize = 64;

// The two Salsa20/8 cores: SSE2 where the processor has it (every x86-64), plain C++ elsewhere.
enum class SalsaCore { Portable, Sse2 };

// Whether this build has the core: the portable one always.
bool hasSalsaCore(SalsaCore core);

// The core the program derives its keys with: the fastest that bench/scrypt_kdf measures.
SalsaCore programSalsaCore();

// The Salsa20/8 core (RFC 7914 section 3) on one block, in place.
void salsa20_8(std::span<unsigned char, kSalsaBlockSize> block, SalsaCore core);

// scrypt with N = cost (a power of 2 up to 2^32), block size r and parallelism p, filling
// `key`. Takes 128 x r x N bytes besides the locked ones, wiped before they go; throws
// std::bad_alloc when they are not to be had and std::invalid_argument for a cost out of range.
// Only the first of ROMix's two loops is independent of the passphrase: the second reads the
// memory at places that depend on it, as scrypt does by design.
void scrypt(std::span<const unsigned char> passphrase, std::span<const unsigned char> salt,
            std::uint64_t cost, std::uint32_t blockSize, std::uint32_t parallelism,
            std::span<unsigned char> key, SalsaCore core);

}  // namespace kestrelle::age::internal
