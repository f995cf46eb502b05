// SPDX-License-Identifier: MIT
// Written here, not taken from a library: no library of Debian 12 offers ML-KEM (libsodium
// brought it in 1.0.22, OpenSSL in 3.5, neither in Debian 12 or 13), while the SHA-3 functions
// it is built on are OpenSSL 3.0's.
#include "mlkem/ml_kem.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>

#include "mlkem/internal/keccak.h"
#include "mlkem/internal/key_seeds.h"
#include "mlkem/internal/polynomial.h"
#include "mlkem/internal/wipe.h"

namespace kestrelle::mlkem {
namespace {

// Builds the key encapsulation on a public-key encryption of 32-byte messages. Key generation
// expands seeds into a matrix and small vectors and packs both keys. Encapsulation checks and
// decodes the public key, derives the shared key and the encryption's randomness from the message,
// and encrypts. Decapsulation decrypts, runs that same derivation and encryption again, and
// compares the ciphertexts to choose between the derived key and a rejection key. The functions
// share no mutable state, but all rely on the byte offsets set here.
constexpr std::size_t kRank = 3;  // k: ML-KEM-768's vectors have three polynomials
constexpr unsigned kUBits = 10;   // d_u
constexpr unsigned kVBits = 4;    // d_v
constexpr std::size_t kVectorSize = kRank * kEncodedPolynomialSize;  // 1152
constexpr std::size_t kUSize = kRank * kDegree * kUBits / 8;         // 960
constexpr std::size_t kMessageSize = 32;

// The decapsulation key: the K-PKE secret, the encapsulation key, its hash, and z.
constexpr std::size_t kEkInDk = kVectorSize;
// The parts of the key start at 0 (secret vector), 1152 (encapsulation key), 2336 (its hash) and
// 2368 (z), and end at 2400. The assertions below tie these sums to the public sizes.
constexpr std::size_t kHashInDk = kEkInDk + kEncapsulationKeySize;
constexpr std::size_t kZInDk = kHashInDk + 32;
static_assert(kZInDk + kRandomSize == kDecapsulationKeySize);
static_assert(kUSize + kDegree * kVBits / 8 == kCiphertextSize);
static_assert(kVectorSize + kSeedSize == kEncapsulationKeySize);

using Vector = std::array<Polynomial, kRank>;
using Matrix = std::array<Vector, kRank>;  // [row i][column j]

// Â, public: entry (i, j) from the stream of SHAKE-128(rho || j || i).
Matrix matrixOf(Seed rho) {
    Matrix a;
    for (std::uint8_t i = 0; i < kRank; ++i) {
        for (std::uint8_t j = 0; j < kRank; ++j) {
            // The column goes in before the row; swapping them would give the transposed matrix
            // and keys that do not match other implementations.
            const std::array<std::uint8_t, 2> indices{j, i};
            keccak::Shake128Stream stream({rho, indices});
            a[i][j] = sampleNtt(stream);
        }
    }
    return a;
}

// Polynomials of CBD_2 from PRF(seed, nonce), the nonce counting on from `nonce`.
Vector sampledVector(Seed seed, std::uint8_t& nonce) {
    Vector v;
    // The caller's counter moves on, so vectors drawn from one seed never repeat a nonce: in
    // encrypt, y takes 0 to 2, e1 takes 3 to 5 and e2 takes 6.
    for (Polynomial& p : v) p = sampleCbd2(seed, nonce++);
    return v;
}

std::span<const std::uint8_t, kEncodedPolynomialSize> polynomialBytes(
    std::span<const std::uint8_t> bytes, std::size_t index) {
    // The index must be below kRank, as a span does not promise to check its bounds.
    return bytes.subspan(index * kEncodedPolynomialSize).first<kEncodedPolynomialSize>();
}

// K-PKE.Encrypt(ek, m, r), for an encapsulation key that has passed the modulus check
// (its t̂ given decoded).
void encrypt(const Vector& tHat, Seed rho, std::span<const std::uint8_t, kMessageSize> message,
             Seed r, std::span<std::uint8_t, kCiphertextSize> ciphertext) {
    const Matrix a = matrixOf(rho);
    std::uint8_t nonce = 0;
    Vector y = sampledVector(r, nonce);
    Vector e1 = sampledVector(r, nonce);
    Polynomial e2 = sampleCbd2(r, nonce);
    // Only y is transformed, for the products; e1 and e2 are added after the inverse transform and
    // stay as sampled.
    for (Polynomial& p : y) ntt(p);
    for (std::size_t i = 0; i < kRank; ++i) {
        Polynomial u;
        // Row and column are swapped against key generation, as encryption multiplies by the
        // transposed matrix.
        for (std::size_t j = 0; j < kRank; ++j) multiplyAdd(u, a[j][i], y[j]);
        inverseNtt(u);
        u = add(u, e1[i]);
        compressEncode(u, kUBits,
                       ciphertext.subspan(i * kDegree * kUBits / 8, kDegree * kUBits / 8));
        wipe(u);
    }
    Polynomial v;
    for (std::size_t j = 0; j < kRank; ++j) multiplyAdd(v, tHat[j], y[j]);
    inverseNtt(v);
    // Each message bit becomes a coefficient of 0 or 1665, about q / 2. Decryption recovers it by
    // rounding: 833 to 2496 reads as 1, the rest as 0, which leaves room for the noise.
    Polynomial mu = decodeDecompress(message, 1);
    v = add(add(v, e2), mu);
    compressEncode(v, kVBits, ciphertext.subspan(kUSize));
    wipe(y);
    wipe(e1);
    wipe(e2);
    wipe(mu);
    wipe(v);
}

// K-PKE.Decrypt(dk, c).
void decrypt(std::span<const std::uint8_t, kVectorSize> secretKey, Ciphertext ciphertext,
             std::span<std::uint8_t, kMessageSize> message) {
    Polynomial w = decodeDecompress(ciphertext.subspan(kUSize), kVBits);
    Polynomial product;
    for (std::size_t i = 0; i < kRank; ++i) {
        Polynomial u = decodeDecompress(
            ciphertext.subspan(i * kDegree * kUBits / 8, kDegree * kUBits / 8), kUBits);
        ntt(u);
        Polynomial s = decode12(polynomialBytes(secretKey, i));
        multiplyAdd(product, s, u);
        wipe(s);
    }
    inverseNtt(product);
    // Taking away the product of secret and u leaves the message coefficients plus small noise.
    w = subtract(w, product);
    compressEncode(w, 1, message);
    wipe(w);
    wipe(product);
}

// Encaps_internal's core, also Decaps' re-encryption: (K, r) = G(m || H(ek)), c = Encrypt.
void encapsulateChecked(const Vector& tHat, Seed rho, std::span<const std::uint8_t, 32> ekHash,
                        std::span<const std::uint8_t, kMessageSize> message,
                        std::span<std::uint8_t, kCiphertextSize> ciphertext, SharedKey sharedKey) {
    std::array<std::uint8_t, 64> keyAndR{};
    keccak::sha3_512({message, ekHash}, keyAndR);
    // The randomness comes from the message and the key's hash alone, so the same inputs give the
    // same ciphertext; decapsulate's comparison depends on that.
    encrypt(tHat, rho, message, std::span(keyAndR).subspan<32, 32>(), ciphertext);
    std::copy_n(keyAndR.begin(), kSharedKeySize, sharedKey.begin());
    wipe(keyAndR);
}

}  // namespace

void generateKeysFromSeeds(Seed rho, Seed sigma, Random z,
                           std::span<std::uint8_t, kEncapsulationKeySize> ek,
                           std::span<std::uint8_t, kDecapsulationKeySize> dk) {
    const Matrix a = matrixOf(rho);
    std::uint8_t nonce = 0;
    Vector s = sampledVector(sigma, nonce);
    Vector e = sampledVector(sigma, nonce);
    for (std::size_t i = 0; i < kRank; ++i) {
        ntt(s[i]);
        ntt(e[i]);
    }
    for (std::size_t i = 0; i < kRank; ++i) {
        // The sum starts from the error and stays in NTT form, as does the stored secret, so
        // decrypt need not transform it again.
        Polynomial t = e[i];
        for (std::size_t j = 0; j < kRank; ++j) multiplyAdd(t, a[i][j], s[j]);
        encode12(t, ek.subspan(i * kEncodedPolynomialSize).first<kEncodedPolynomialSize>());
        encode12(s[i], dk.subspan(i * kEncodedPolynomialSize).first<kEncodedPolynomialSize>());
    }
    // rho must be in place before the next two steps, which copy and hash the complete
    // encapsulation key.
    std::copy(rho.begin(), rho.end(), ek.begin() + kVectorSize);
    std::copy(ek.begin(), ek.end(), dk.begin() + kEkInDk);
    keccak::sha3_256({ek}, dk.subspan<kHashInDk, 32>());
    std::copy(z.begin(), z.end(), dk.begin() + kZInDk);
    wipe(s);
    wipe(e);
}

void generateKeys(Random d, Random z, std::span<std::uint8_t, kEncapsulationKeySize> ek,
                  std::span<std::uint8_t, kDecapsulationKeySize> dk) {
    // The rank is hashed as one byte after d, so the same d gives unrelated seeds for another
    // parameter set.
    const std::array<std::uint8_t, 1> rank{kRank};
    std::array<std::uint8_t, 64> rhoSigma{};
    keccak::sha3_512({d, rank}, rhoSigma);
    generateKeysFromSeeds(std::span(rhoSigma).first<32>(), std::span(rhoSigma).subspan<32, 32>(), z,
                          ek, dk);
    wipe(rhoSigma);
}

bool encapsulate(EncapsulationKey ek, Random m, std::span<std::uint8_t, kCiphertextSize> ciphertext,
                 SharedKey sharedKey) {
    Vector tHat;
    // All three polynomials are checked before any output is written.
    for (std::size_t i = 0; i < kRank; ++i)
        if (!decode12Checked(polynomialBytes(ek, i), tHat[i])) return false;
    std::array<std::uint8_t, 32> ekHash{};
    keccak::sha3_256({ek}, ekHash);
    encapsulateChecked(tHat, ek.subspan<kVectorSize, kSeedSize>(), ekHash, m, ciphertext,
                       sharedKey);
    return true;
}

void decapsulate(DecapsulationKey dk, Ciphertext ciphertext, SharedKey sharedKey) {
    const auto ek = dk.subspan<kEkInDk, kEncapsulationKeySize>();
    std::array<std::uint8_t, kMessageSize> message{};
    decrypt(dk.first<kVectorSize>(), ciphertext, message);
    Vector tHat;
    for (std::size_t i = 0; i < kRank; ++i) tHat[i] = decode12(polynomialBytes(ek, i));
    std::array<std::uint8_t, kCiphertextSize> again{};
    std::array<std::uint8_t, kSharedKeySize> key{};
    encapsulateChecked(tHat, ek.subspan<kVectorSize, kSeedSize>(), dk.subspan<kHashInDk, 32>(),
                       message, again, key);
    std::array<std::uint8_t, kSharedKeySize> rejection{};
    // Computed whether or not it is needed, so that the time taken does not tell a rejected
    // ciphertext from an accepted one.
    keccak::shake256({dk.subspan<kZInDk, kRandomSize>(), ciphertext}, rejection);
    // All ones when the ciphertext is the one the message gives again, else all zeros,
    // without a branch; the comparison takes the same time wherever the two differ.
    auto differs =
        static_cast<std::uint32_t>(CRYPTO_memcmp(again.data(), ciphertext.data(), kCiphertextSize));
    // For any nonzero value, it or its negation has the top bit set, so this gives 1 for a
    // difference and 0 for none. Subtracting 1 then gives the mask: 0 becomes 0xFF, which picks
    // `key`, and 1 becomes 0x00, which picks `rejection`.
    differs = (differs | (0U - differs)) >> 31;
    const auto same = static_cast<std::uint8_t>(differs - 1);
    for (std::size_t i = 0; i < kSharedKeySize; ++i)
        sharedKey[i] = static_cast<std::uint8_t>((key[i] & same) | (rejection[i] & ~same));
    wipe(message);
    wipe(key);
    wipe(rejection);
}

}  // namespace kestrelle::mlkem
