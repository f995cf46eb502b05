// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "mlkem/internal/keccak.h"

// The ring ML-KEM computes in (FIPS 203, sections 4.2 and 4.3): polynomials of 256
// coefficients modulo q = 3329, their number-theoretic transform, and the encodings,
// compression and sampling that carry them to and from bytes. Everything that may touch a
// secret runs in constant time: no branch and no memory index depends on a coefficient.
namespace kestrelle::mlkem {

inline constexpr std::uint16_t kQ = 3329;
inline constexpr std::size_t kDegree = 256;
inline constexpr std::size_t kEncodedPolynomialSize = 384;  // 256 coefficients of 12 bits
inline constexpr std::size_t kSeedSize = 32;

// Coefficients in [0, q). The same type holds a polynomial and its transform (NTT form).
struct Polynomial {
    std::array<std::uint16_t, kDegree> c{};
};

Polynomial add(const Polynomial& a, const Polynomial& b);
Polynomial subtract(const Polynomial& a, const Polynomial& b);
// The product of two transforms (MultiplyNTTs), added to `sum`.
void multiplyAdd(Polynomial& sum, const Polynomial& a, const Polynomial& b);
void ntt(Polynomial& f);
void inverseNtt(Polynomial& f);

// ByteEncode_12, and ByteDecode_12 reducing each coefficient modulo q (for a secret key).
void encode12(const Polynomial& f, std::span<std::uint8_t, kEncodedPolynomialSize> out);
Polynomial decode12(std::span<const std::uint8_t, kEncodedPolynomialSize> in);
// ByteDecode_12 of a public key: false when a coefficient is not below q (the modulus check).
bool decode12Checked(std::span<const std::uint8_t, kEncodedPolynomialSize> in, Polynomial& f);

// Compress_d then ByteEncode_d, and ByteDecode_d then Decompress_d, for d in {1, 4, 10}.
void compressEncode(const Polynomial& f, unsigned bits, std::span<std::uint8_t> out);
Polynomial decodeDecompress(std::span<const std::uint8_t> in, unsigned bits);

// SampleNTT: a transform drawn uniformly from the stream (for the public matrix).
Polynomial sampleNtt(keccak::Shake128Stream& stream);
// SamplePolyCBD_2 over PRF_2(seed, nonce): a small secret or error polynomial.
Polynomial sampleCbd2(std::span<const std::uint8_t, kSeedSize> seed, std::uint8_t nonce);

}  // namespace kestrelle::mlkem
