// SPDX-License-Identifier: MIT
#include "mlkem/internal/polynomial.h"

#include <openssl/crypto.h>

namespace kestrelle::mlkem {
namespace {

constexpr std::uint16_t kZeta = 17;            // a primitive 256th root of unity modulo q
constexpr std::uint16_t kInverseOf128 = 3303;  // 128^-1 modulo q, which ends NTT^-1
constexpr std::uint64_t kBarrett32 = 1290167;  // floor(2^32 / q)
constexpr std::size_t kPairs = kDegree / 2;

// a - q when a >= q, for a < 2q, without a branch: the borrow's top bit picks the result.
constexpr std::uint16_t reduceOnce(std::uint16_t a) {
    const auto x = static_cast<std::uint16_t>(a - kQ);
    return static_cast<std::uint16_t>(x + (x >> 15) * kQ);
}

// x mod q for any 32-bit x (a sum of several products of coefficients), by Barrett
// reduction: the estimated quotient is at most one short, which reduceOnce mends.
constexpr std::uint16_t reduce(std::uint32_t x) {
    const auto quotient = static_cast<std::uint32_t>((x * kBarrett32) >> 32);
    return reduceOnce(static_cast<std::uint16_t>(x - quotient * kQ));
}

constexpr std::uint16_t multiply(std::uint16_t a, std::uint16_t b) {
    return reduce(static_cast<std::uint32_t>(a) * b);
}

// A constant c with floor(2^16 c / q) beside it, so that x c mod q costs two 32-bit
// multiplications (Shoup's method): the quotient (x c') >> 16 is at most one short, for x < 2^16.
struct Constant {
    std::uint16_t value;
    std::uint16_t scaled;
};
constexpr Constant constant(std::uint16_t value) {
    return {value, static_cast<std::uint16_t>((std::uint32_t{value} << 16) / kQ)};
}
constexpr std::uint16_t multiply(std::uint16_t x, Constant c) {
    const std::uint32_t quotient = (std::uint32_t{x} * c.scaled) >> 16;
    return reduceOnce(static_cast<std::uint16_t>(std::uint32_t{x} * c.value - quotient * kQ));
}

constexpr std::uint16_t power(std::uint16_t base, unsigned exponent) {
    std::uint16_t result = 1;
    for (unsigned i = 0; i < exponent; ++i) result = multiply(result, base);
    return result;
}

constexpr unsigned bitReversed7(unsigned i) {
    unsigned reversed = 0;
    for (unsigned bit = 0; bit < 7; ++bit) reversed |= ((i >> bit) & 1U) << (6 - bit);
    return reversed;
}

// zeta^BitRev7(i), the twiddle factors of the transform.
constexpr std::array<Constant, 128> kZetas = [] {
    std::array<Constant, 128> zetas{};
    for (unsigned i = 0; i < zetas.size(); ++i) zetas[i] = constant(power(kZeta, bitReversed7(i)));
    return zetas;
}();

// zeta^(2 BitRev7(i) + 1), the roots of the quadratic factors that MultiplyNTTs works in.
constexpr std::array<Constant, kPairs> kGammas = [] {
    std::array<Constant, kPairs> gammas{};
    for (unsigned i = 0; i < gammas.size(); ++i)
        gammas[i] = constant(power(kZeta, 2 * bitReversed7(i) + 1));
    return gammas;
}();

// round(2^bits x / q) mod 2^bits, as floor((2^bits x + (q - 1) / 2) / q) (q is odd, so no
// tie): the quotient by Barrett reduction, one short at most, mended without a branch, as x
// may be secret and a division may take a time that depends on its operands.
std::uint16_t compress(std::uint16_t x, unsigned bits) {
    const std::uint32_t dividend = (static_cast<std::uint32_t>(x) << bits) + (kQ - 1) / 2;
    auto quotient = static_cast<std::uint32_t>((dividend * kBarrett32) >> 32);
    const std::uint32_t remainder = dividend - quotient * kQ;
    quotient += ((kQ - 1 - remainder) >> 31) & 1U;
    return static_cast<std::uint16_t>(quotient & ((1U << bits) - 1));
}

// round(q y / 2^bits).
std::uint16_t decompress(std::uint16_t y, unsigned bits) {
    const std::uint32_t scaled = static_cast<std::uint32_t>(y) * kQ + (1U << (bits - 1));
    return static_cast<std::uint16_t>(scaled >> bits);
}

}  // namespace

Polynomial add(const Polynomial& a, const Polynomial& b) {
    Polynomial sum;
    for (std::size_t i = 0; i < kDegree; ++i)
        sum.c[i] = reduceOnce(static_cast<std::uint16_t>(a.c[i] + b.c[i]));
    return sum;
}

Polynomial subtract(const Polynomial& a, const Polynomial& b) {
    Polynomial difference;
    for (std::size_t i = 0; i < kDegree; ++i)
        difference.c[i] = reduceOnce(static_cast<std::uint16_t>(a.c[i] - b.c[i] + kQ));
    return difference;
}

// Each sum of products is reduced once: below 2 q^2 + q, it fits 32 bits.
void multiplyAdd(Polynomial& sum, const Polynomial& a, const Polynomial& b) {
    for (std::size_t i = 0; i < kPairs; ++i) {
        const std::uint32_t a0 = a.c[2 * i], a1 = a.c[2 * i + 1];
        const std::uint32_t b0 = b.c[2 * i], b1 = b.c[2 * i + 1];
        const std::uint16_t a1b1 = reduce(a1 * b1);
        sum.c[2 * i] = reduce(sum.c[2 * i] + a0 * b0 + multiply(a1b1, kGammas[i]));
        sum.c[2 * i + 1] = reduce(sum.c[2 * i + 1] + a0 * b1 + a1 * b0);
    }
}

void ntt(Polynomial& f) {
    std::size_t k = 1;
    for (std::size_t length = 128; length >= 2; length /= 2) {
        for (std::size_t start = 0; start < kDegree; start += 2 * length) {
            const Constant zeta = kZetas[k++];
            for (std::size_t j = start; j < start + length; ++j) {
                const std::uint16_t t = multiply(f.c[j + length], zeta);
                f.c[j + length] = reduceOnce(static_cast<std::uint16_t>(f.c[j] - t + kQ));
                f.c[j] = reduceOnce(static_cast<std::uint16_t>(f.c[j] + t));
            }
        }
    }
}

void inverseNtt(Polynomial& f) {
    std::size_t k = 127;
    for (std::size_t length = 2; length <= 128; length *= 2) {
        for (std::size_t start = 0; start < kDegree; start += 2 * length) {
            const Constant zeta = kZetas[k--];
            for (std::size_t j = start; j < start + length; ++j) {
                const std::uint16_t t = f.c[j];
                f.c[j] = reduceOnce(static_cast<std::uint16_t>(t + f.c[j + length]));
                // Shoup's multiplication takes the difference below 2q as it is.
                f.c[j + length] =
                    multiply(static_cast<std::uint16_t>(f.c[j + length] - t + kQ), zeta);
            }
        }
    }
    constexpr Constant kScale = constant(kInverseOf128);
    for (std::uint16_t& coefficient : f.c) coefficient = multiply(coefficient, kScale);
}

void encode12(const Polynomial& f, std::span<std::uint8_t, kEncodedPolynomialSize> out) {
    for (std::size_t i = 0; i < kPairs; ++i) {
        const std::uint16_t a = f.c[2 * i], b = f.c[2 * i + 1];
        out[3 * i] = static_cast<std::uint8_t>(a);
        out[3 * i + 1] = static_cast<std::uint8_t>((a >> 8) | (b << 4));
        out[3 * i + 2] = static_cast<std::uint8_t>(b >> 4);
    }
}

namespace {
// The 12-bit values as they are, below 2^12.
Polynomial unpacked12(std::span<const std::uint8_t, kEncodedPolynomialSize> in) {
    Polynomial f;
    for (std::size_t i = 0; i < kPairs; ++i) {
        const std::uint16_t b0 = in[3 * i], b1 = in[3 * i + 1], b2 = in[3 * i + 2];
        f.c[2 * i] = static_cast<std::uint16_t>(b0 | ((b1 & 0x0FU) << 8));
        f.c[2 * i + 1] = static_cast<std::uint16_t>((b1 >> 4) | (b2 << 4));
    }
    return f;
}
}  // namespace

Polynomial decode12(std::span<const std::uint8_t, kEncodedPolynomialSize> in) {
    Polynomial f = unpacked12(in);
    for (std::uint16_t& coefficient : f.c) coefficient = reduceOnce(coefficient);
    return f;
}

bool decode12Checked(std::span<const std::uint8_t, kEncodedPolynomialSize> in, Polynomial& f) {
    f = unpacked12(in);
    unsigned tooLarge = 0;
    for (const std::uint16_t coefficient : f.c)
        tooLarge |= static_cast<unsigned>(coefficient >= kQ);
    return tooLarge == 0;
}

void compressEncode(const Polynomial& f, unsigned bits, std::span<std::uint8_t> out) {
    std::uint32_t pending = 0;
    unsigned pendingBits = 0;
    std::size_t written = 0;
    for (const std::uint16_t coefficient : f.c) {
        pending |= static_cast<std::uint32_t>(compress(coefficient, bits)) << pendingBits;
        pendingBits += bits;
        while (pendingBits >= 8) {
            out[written++] = static_cast<std::uint8_t>(pending);
            pending >>= 8;
            pendingBits -= 8;
        }
    }
}

Polynomial decodeDecompress(std::span<const std::uint8_t> in, unsigned bits) {
    Polynomial f;
    std::uint32_t pending = 0;
    unsigned pendingBits = 0;
    std::size_t read = 0;
    for (std::uint16_t& coefficient : f.c) {
        while (pendingBits < bits) {
            pending |= static_cast<std::uint32_t>(in[read++]) << pendingBits;
            pendingBits += 8;
        }
        coefficient = decompress(static_cast<std::uint16_t>(pending & ((1U << bits) - 1)), bits);
        pending >>= bits;
        pendingBits -= bits;
    }
    return f;
}

Polynomial sampleNtt(keccak::Shake128Stream& stream) {
    Polynomial a;
    std::size_t j = 0;
    std::array<std::uint8_t, 3> c{};
    while (j < kDegree) {
        stream.read(c);
        const auto d1 = static_cast<std::uint16_t>(c[0] | ((c[1] & 0x0FU) << 8));
        const auto d2 = static_cast<std::uint16_t>((c[1] >> 4) | (c[2] << 4));
        if (d1 < kQ) a.c[j++] = d1;
        if (d2 < kQ && j < kDegree) a.c[j++] = d2;
    }
    return a;
}

Polynomial sampleCbd2(std::span<const std::uint8_t, kSeedSize> seed, std::uint8_t nonce) {
    constexpr std::size_t kPrfBytes = 64 * 2;  // 64 eta bytes, eta = 2
    std::array<std::uint8_t, kPrfBytes> bytes{};
    keccak::shake256({seed, std::span(&nonce, 1)}, bytes);
    Polynomial f;
    for (std::size_t i = 0; i < kPrfBytes; ++i) {
        for (unsigned half = 0; half < 2; ++half) {
            const unsigned bits = bytes[i] >> (4 * half);
            const unsigned x = (bits & 1U) + ((bits >> 1) & 1U);
            const unsigned y = ((bits >> 2) & 1U) + ((bits >> 3) & 1U);
            f.c[2 * i + half] = reduceOnce(static_cast<std::uint16_t>(x + kQ - y));
        }
    }
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return f;
}

}  // namespace kestrelle::mlkem
