// SPDX-License-Identifier: MIT
#include "age/internal/scrypt.h"

#include <sodium.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "age/internal/salsa20_8_cores.h"
#include "age/internal/sodium_pointer.h"
#include "age/secure_bytes.h"

namespace kestrelle::age::internal {
namespace {

constexpr std::size_t kWordBytes = 4;
constexpr std::size_t kBlockWordsPerR = 2 * kSalsaWords;  // a block of scrypt is 128 x r bytes
constexpr std::uint64_t kLargestCost = std::uint64_t{1} << 32;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMacSize = crypto_auth_hmacsha256_BYTES;

// ROMix's memory: too large to lock, so kept out of core dumps instead, on huge pages where the
// kernel gives them (the second loop reads it at random places: far fewer TLB misses), and wiped
// before it goes back.
class WorkMemory {
public:
    explicit WorkMemory(std::size_t size) : size_(size), mappedSize_(size + kHugePage) {
        void* mapped =
            mmap(nullptr, mappedSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        mapped_ = static_cast<unsigned char*>(mapped);
        const auto address = reinterpret_cast<std::uintptr_t>(mapped);
        const std::size_t skipped = (kHugePage - address % kHugePage) % kHugePage;
        words_ = reinterpret_cast<std::uint32_t*>(mapped_ + skipped);
        // Advice only: without it the memory works the same, more slowly.
        madvise(words_, size_, MADV_HUGEPAGE);
        madvise(mapped_, mappedSize_, MADV_DONTDUMP);
    }
    ~WorkMemory() {
        sodium_memzero(words_, size_);
        munmap(mapped_, mappedSize_);
    }
    WorkMemory(const WorkMemory&) = delete;
    WorkMemory& operator=(const WorkMemory&) = delete;

    std::uint32_t* words() { return words_; }

private:
    std::size_t size_;
    std::size_t mappedSize_;
    unsigned char* mapped_;
    std::uint32_t* words_;
};

// PBKDF2-HMAC-SHA-256 (RFC 8018) of one iteration, as scrypt uses it: block i of the output is
// HMAC(passphrase, salt || i), i counted from 1 in 4 big-endian bytes.
void pbkdf2Once(std::span<const unsigned char> passphrase, std::span<const unsigned char> salt,
                std::span<unsigned char> out) {
    using State = crypto_auth_hmacsha256_state;
    SecureBytes keyed(sizeof(State)), state(sizeof(State)), mac(kMacSize);
    auto* keyedState = reinterpret_cast<State*>(keyed.data());
    auto* blockState = reinterpret_cast<State*>(state.data());
    crypto_auth_hmacsha256_init(keyedState, sodiumPointer(passphrase), passphrase.size());
    std::uint32_t index = 1;
    for (std::size_t offset = 0; offset < out.size(); offset += kMacSize, ++index) {
        const std::array<unsigned char, 4> counter{
            static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
            static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        std::memcpy(blockState, keyedState, sizeof(State));
        crypto_auth_hmacsha256_update(blockState, sodiumPointer(salt), salt.size());
        crypto_auth_hmacsha256_update(blockState, counter.data(), counter.size());
        crypto_auth_hmacsha256_final(blockState, mac.data());
        const std::size_t taken = std::min(kMacSize, out.size() - offset);
        std::copy_n(mac.data(), taken, out.data() + offset);
    }
}

std::uint32_t loadLittleEndian(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

void storeLittleEndian(std::uint32_t word, unsigned char* bytes) {
    for (std::size_t k = 0; k < kWordBytes; ++k)
        bytes[k] = static_cast<unsigned char>(word >> 8 * k);
}

// Between bytes in the standard order and words in the core's, over `blocks` of 64 bytes.
template <class Core>
void wordsOfBytes(const unsigned char* bytes, std::uint32_t* words, std::size_t blocks) {
    for (std::size_t block = 0; block < blocks; ++block) {
        for (std::size_t place = 0; place < kSalsaWords; ++place) {
            const std::size_t word = block * kSalsaWords + Core::kOrder[place];
            words[block * kSalsaWords + place] = loadLittleEndian(bytes + word * kWordBytes);
        }
    }
}

template <class Core>
void bytesOfWords(const std::uint32_t* words, unsigned char* bytes, std::size_t blocks) {
    for (std::size_t block = 0; block < blocks; ++block) {
        for (std::size_t place = 0; place < kSalsaWords; ++place) {
            const std::size_t word = block * kSalsaWords + Core::kOrder[place];
            storeLittleEndian(words[block * kSalsaWords + place], bytes + word * kWordBytes);
        }
    }
}

// ROMix (RFC 7914 section 5) of one block of 128 x r bytes, in place, with room for N + 2
// blocks of words in `memory`: V, then X and Y.
template <class Core>
void romix(unsigned char* block, std::uint64_t cost, std::uint32_t r, std::uint32_t* memory) {
    // Integerify reads the first word of the last 64 bytes; N <= 2^32, so that word alone.
    static_assert(Core::kOrder[0] == 0);
    const std::size_t words = kBlockWordsPerR * r;
    std::uint32_t* v = memory;
    std::uint32_t* x = memory + cost * words;
    std::uint32_t* y = x + words;
    wordsOfBytes<Core>(block, v, 2 * std::size_t{r});
    for (std::uint64_t i = 0; i + 1 < cost; ++i) {
        Core::template blockMix<false>(v + i * words, nullptr, v + (i + 1) * words, r);
    }
    Core::template blockMix<false>(v + (cost - 1) * words, nullptr, x, r);
    const std::size_t integerify = words - kSalsaWords;
    for (std::uint64_t i = 0; i < cost; ++i) {
        const std::uint64_t j = x[integerify] & (cost - 1);  // the passphrase's: by design
        Core::template blockMix<true>(x, v + j * words, y, r);
        std::swap(x, y);
    }
    bytesOfWords<Core>(x, block, 2 * std::size_t{r});
}

template <class Core>
void salsaOfBytes(std::span<unsigned char, kSalsaBlockSize> block) {
    alignas(16) std::array<std::uint32_t, kSalsaWords> words;
    wordsOfBytes<Core>(block.data(), words.data(), 1);
    Core::salsa(words.data());
    bytesOfWords<Core>(words.data(), block.data(), 1);
}

}  // namespace

bool hasSalsaCore(SalsaCore core) {
#if defined(__SSE2__)
    return core == SalsaCore::Portable || core == SalsaCore::Sse2;
#else
    return core == SalsaCore::Portable;
#endif
}

SalsaCore programSalsaCore() {
    // The portable core, even where SSE2 is: the processor's own rotation lets four quarter
    // rounds run side by side, where SSE2's rotation costs two shifts and an OR in one chain.
    return SalsaCore::Portable;
}

void salsa20_8(std::span<unsigned char, kSalsaBlockSize> block, SalsaCore core) {
#if defined(__SSE2__)
    if (core == SalsaCore::Sse2) return salsaOfBytes<Sse2Salsa>(block);
#endif
    if (core != SalsaCore::Portable) throw std::invalid_argument("no such Salsa20/8 core here");
    salsaOfBytes<PortableSalsa>(block);
}

void scrypt(std::span<const unsigned char> passphrase, std::span<const unsigned char> salt,
            std::uint64_t cost, std::uint32_t blockSize, std::uint32_t parallelism,
            std::span<unsigned char> key, SalsaCore core) {
    if (!hasSalsaCore(core)) throw std::invalid_argument("no such Salsa20/8 core here");
    if (cost < 2 || cost > kLargestCost || !std::has_single_bit(cost) || blockSize == 0 ||
        parallelism == 0) {
        throw std::invalid_argument("scrypt's cost is out of range");
    }
    const std::size_t blockBytes = kBlockWordsPerR * kWordBytes * blockSize;
    std::size_t mixedBytes = 0;
    std::size_t memoryBytes = 0;
    if (__builtin_mul_overflow(blockBytes, parallelism, &mixedBytes) ||
        __builtin_mul_overflow(blockBytes, cost + 2, &memoryBytes)) {
        throw std::bad_alloc();
    }
    SecureBytes mixed(mixedBytes);
    pbkdf2Once(passphrase, salt, mixed.span());
    {
        WorkMemory memory(memoryBytes);
        for (std::uint32_t lane = 0; lane < parallelism; ++lane) {
            unsigned char* block = mixed.data() + lane * blockBytes;
#if defined(__SSE2__)
            if (core == SalsaCore::Sse2) {
                romix<Sse2Salsa>(block, cost, blockSize, memory.words());
                continue;
            }
#endif
            romix<PortableSalsa>(block, cost, blockSize, memory.words());
        }
    }
    pbkdf2Once(passphrase, mixed.span(), key);
}

}  // namespace kestrelle::age::internal
