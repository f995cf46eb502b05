// SPDX-License-Identifier: MIT
#include "engine/pair_table.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestrelle::engine {
namespace {

#if defined(__x86_64__)
constexpr std::size_t kVector = 64;

bool hasVectorLookup() {
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
}

// Each byte's low seven bits choose among 128 table bytes in two registers, its top bit which
// two; returns how many bytes it did, a multiple of 64.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) std::size_t translateVectors(
    const unsigned char* table, const unsigned char* in, std::size_t n, unsigned char* out) {
    const __m512i first = _mm512_loadu_si512(table);
    const __m512i second = _mm512_loadu_si512(table + kVector);
    const __m512i third = _mm512_loadu_si512(table + 2 * kVector);
    const __m512i fourth = _mm512_loadu_si512(table + 3 * kVector);
    std::size_t i = 0;
    for (; i + kVector <= n; i += kVector) {
        const __m512i bytes = _mm512_loadu_si512(in + i);
        const __m512i lower = _mm512_permutex2var_epi8(first, bytes, second);
        const __m512i upper = _mm512_permutex2var_epi8(third, bytes, fourth);
        _mm512_storeu_si512(out + i,
                            _mm512_mask_blend_epi8(_mm512_movepi8_mask(bytes), lower, upper));
    }
    return i;
}
#else
bool hasVectorLookup() {
    return false;
}

std::size_t translateVectors(const unsigned char*, const unsigned char*, std::size_t,
                             unsigned char*) {
    return 0;
}
#endif

}  // namespace

// Two bytes are looked up as the 16-bit number that they form in memory, whatever the byte
// order: the table is indexed and filled through the same memcpy.
PairTable::PairTable(const ByteTable& bytes)
    : bytes_(bytes),
      pairs_(std::make_unique_for_overwrite<std::uint16_t[]>(1 << 16)),
      vectorLookup_(hasVectorLookup()) {
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            const unsigned char plain[2] = {static_cast<unsigned char>(first),
                                            static_cast<unsigned char>(second)};
            const unsigned char replaced[2] = {bytes[first], bytes[second]};
            std::uint16_t index = 0;
            std::memcpy(&index, plain, 2);
            std::memcpy(&pairs_[index], replaced, 2);
        }
    }
}

void PairTable::translate(const unsigned char* in, std::size_t n, unsigned char* out) const {
    std::size_t i = vectorLookup_ ? translateVectors(bytes_.data(), in, n, out) : 0;
    for (; i + 8 <= n; i += 8) {  // four pairs into a local group, stored at once
        std::uint16_t group[4];
        std::memcpy(group, in + i, 8);
        for (auto& pair : group) pair = pairs_[pair];
        std::memcpy(out + i, group, 8);
    }
    for (; i + 2 <= n; i += 2) {
        std::uint16_t pair = 0;
        std::memcpy(&pair, in + i, 2);
        std::memcpy(out + i, &pairs_[pair], 2);
    }
    if (i < n) out[i] = bytes_[in[i]];
}

}  // namespace kestrelle::engine
