// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// BlockMix with Salsa20/8 (RFC 7914 sections 3 and 4) over blocks of 32-bit words, for scrypt's
// ROMix, in plain C++ and in SSE2. Each core keeps the words of a 64-byte block in an order of
// its own (kOrder[place] is the word of the standard order kept at that place); scrypt's memory
// holds its blocks in that order throughout. Nothing here branches on, or indexes by, the words.
namespace kestrelle::age::internal {

inline constexpr std::size_t kSalsaWords = 16;
inline constexpr int kSalsaDoubleRounds = 4;  // Salsa20/8: eight rounds

struct PortableSalsa {
    static constexpr std::array<std::uint8_t, kSalsaWords> kOrder{0, 1, 2,  3,  4,  5,  6,  7,
                                                                  8, 9, 10, 11, 12, 13, 14, 15};

    static void quarterRound(std::uint32_t* w, int a, int b, int c, int d) {
        w[b] ^= std::rotl(w[a] + w[d], 7);
        w[c] ^= std::rotl(w[b] + w[a], 9);
        w[d] ^= std::rotl(w[c] + w[b], 13);
        w[a] ^= std::rotl(w[d] + w[c], 18);
    }

    // x = Salsa20/8(x).
    static void salsa(std::uint32_t* x) {
        std::array<std::uint32_t, kSalsaWords> w;
        for (std::size_t k = 0; k < kSalsaWords; ++k) w[k] = x[k];
        for (int round = 0; round < kSalsaDoubleRounds; ++round) {
            quarterRound(w.data(), 0, 4, 8, 12);  // the columns
            quarterRound(w.data(), 5, 9, 13, 1);
            quarterRound(w.data(), 10, 14, 2, 6);
            quarterRound(w.data(), 15, 3, 7, 11);
            quarterRound(w.data(), 0, 1, 2, 3);  // the rows
            quarterRound(w.data(), 5, 6, 7, 4);
            quarterRound(w.data(), 10, 11, 8, 9);
            quarterRound(w.data(), 15, 12, 13, 14);
        }
        for (std::size_t k = 0; k < kSalsaWords; ++k) x[k] += w[k];
    }

    // BlockMix of the 2r blocks of `in`, XORed with those of `other` when kWithOther, into `out`.
    template <bool kWithOther>
    static void blockMix(const std::uint32_t* in, const std::uint32_t* other, std::uint32_t* out,
                         std::uint32_t r) {
        const auto word = [&](std::size_t index) {
            return kWithOther ? in[index] ^ other[index] : in[index];
        };
        std::array<std::uint32_t, kSalsaWords> x;
        const std::size_t last = (2 * std::size_t{r} - 1) * kSalsaWords;
        for (std::size_t k = 0; k < kSalsaWords; ++k) x[k] = word(last + k);
        for (std::size_t block = 0; block < 2 * std::size_t{r}; ++block) {
            for (std::size_t k = 0; k < kSalsaWords; ++k) x[k] ^= word(block * kSalsaWords + k);
            salsa(x.data());
            // The even blocks first, then the odd ones.
            std::uint32_t* to = out + (block / 2 + (block % 2) * r) * kSalsaWords;
            for (std::size_t k = 0; k < kSalsaWords; ++k) to[k] = x[k];
        }
    }
};

#if defined(__SSE2__)
// The words in diagonals, so that each of a round's four quarter rounds is one lane of four
// vectors: (x0 x5 x10 x15), (x12 x1 x6 x11), (x8 x13 x2 x7), (x4 x9 x14 x3); the row rounds
// first turn the last three by one, two and three lanes.
struct Sse2Salsa {
    static constexpr std::array<std::uint8_t, kSalsaWords> kOrder{0, 5,  10, 15, 12, 1, 6,  11,
                                                                  8, 13, 2,  7,  4,  9, 14, 3};
    static constexpr int kLanesUp1 = 0x39;  // _mm_shuffle_epi32: lane i takes lane i + 1
    static constexpr int kLanesUp2 = 0x4E;
    static constexpr int kLanesUp3 = 0x93;

    template <int kBits>
    static __m128i rotate(__m128i v) {
        return _mm_or_si128(_mm_slli_epi32(v, kBits), _mm_srli_epi32(v, 32 - kBits));
    }

    // d ^= (a + b) <<< kBits
    template <int kBits>
    static void step(__m128i& d, __m128i a, __m128i b) {
        d = _mm_xor_si128(d, rotate<kBits>(_mm_add_epi32(a, b)));
    }

    // (x0 x1 x2 x3) = Salsa20/8(x0 x1 x2 x3).
    static void salsa(__m128i& x0, __m128i& x1, __m128i& x2, __m128i& x3) {
        __m128i a = x0, b = x1, c = x2, d = x3;
        for (int round = 0; round < kSalsaDoubleRounds; ++round) {
            step<7>(d, a, b);  // the columns
            step<9>(c, d, a);
            step<13>(b, c, d);
            step<18>(a, b, c);
            b = _mm_shuffle_epi32(b, kLanesUp1);
            c = _mm_shuffle_epi32(c, kLanesUp2);
            d = _mm_shuffle_epi32(d, kLanesUp3);
            step<7>(b, a, d);  // the rows
            step<9>(c, b, a);
            step<13>(d, c, b);
            step<18>(a, d, c);
            b = _mm_shuffle_epi32(b, kLanesUp3);
            c = _mm_shuffle_epi32(c, kLanesUp2);
            d = _mm_shuffle_epi32(d, kLanesUp1);
        }
        x0 = _mm_add_epi32(x0, a);
        x1 = _mm_add_epi32(x1, b);
        x2 = _mm_add_epi32(x2, c);
        x3 = _mm_add_epi32(x3, d);
    }

    static void salsa(std::uint32_t* words) {
        auto* x = reinterpret_cast<__m128i*>(words);
        __m128i x0 = _mm_loadu_si128(x), x1 = _mm_loadu_si128(x + 1);
        __m128i x2 = _mm_loadu_si128(x + 2), x3 = _mm_loadu_si128(x + 3);
        salsa(x0, x1, x2, x3);
        _mm_storeu_si128(x, x0);
        _mm_storeu_si128(x + 1, x1);
        _mm_storeu_si128(x + 2, x2);
        _mm_storeu_si128(x + 3, x3);
    }

    // As PortableSalsa::blockMix; every block 16-byte aligned.
    template <bool kWithOther>
    static void blockMix(const std::uint32_t* in, const std::uint32_t* other, std::uint32_t* out,
                         std::uint32_t r) {
        const auto* from = reinterpret_cast<const __m128i*>(in);
        const auto* with = reinterpret_cast<const __m128i*>(other);
        const auto row = [&](std::size_t index) {
            const __m128i v = _mm_load_si128(from + index);
            return kWithOther ? _mm_xor_si128(v, _mm_load_si128(with + index)) : v;
        };
        constexpr std::size_t kRows = kSalsaWords / 4;
        const std::size_t last = (2 * std::size_t{r} - 1) * kRows;
        __m128i x0 = row(last), x1 = row(last + 1), x2 = row(last + 2), x3 = row(last + 3);
        for (std::size_t block = 0; block < 2 * std::size_t{r}; ++block) {
            const std::size_t first = block * kRows;
            x0 = _mm_xor_si128(x0, row(first));
            x1 = _mm_xor_si128(x1, row(first + 1));
            x2 = _mm_xor_si128(x2, row(first + 2));
            x3 = _mm_xor_si128(x3, row(first + 3));
            salsa(x0, x1, x2, x3);
            auto* to = reinterpret_cast<__m128i*>(out) + (block / 2 + (block % 2) * r) * kRows;
            _mm_store_si128(to, x0);
            _mm_store_si128(to + 1, x1);
            _mm_store_si128(to + 2, x2);
            _mm_store_si128(to + 3, x3);
        }
    }
};
#endif

}  // namespace kestrelle::age::internal
