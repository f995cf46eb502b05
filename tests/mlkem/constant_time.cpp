// SPDX-License-Identifier: MIT
// Run under valgrind's memcheck, which reports each branch and each memory index that depends
// on memory it counts as undefined: here every secret is marked so (the seeds sigma and z,
// the message m, the secret part of a decapsulation key), and what is public (rho, a public
// key, a ciphertext) is marked defined again when it is made. A clean run means no branch and
// no index of ML-KEM depends on a secret. (X-Wing draws rho from its secret seed, where this
// cannot mark it public; it adds SHAKE-256, SHA3-256 and libsodium's X25519 only.)
#include <valgrind/memcheck.h>

#include <array>
#include <cstdio>

#include "mlkem/internal/key_seeds.h"
#include "mlkem/ml_kem.h"

namespace {

using namespace kestrelle::mlkem;

template <class Bytes>
void secret(Bytes& bytes) {
    VALGRIND_MAKE_MEM_UNDEFINED(bytes.data(), bytes.size());
}
template <class Bytes>
void published(Bytes& bytes) {
    VALGRIND_MAKE_MEM_DEFINED(bytes.data(), bytes.size());
}

}  // namespace

int main() {
    std::array<std::uint8_t, 32> rho{}, sigma{}, z{}, m{};
    rho.fill(1);
    sigma.fill(2);
    z.fill(3);
    m.fill(4);
    secret(sigma);
    secret(z);
    secret(m);

    std::array<std::uint8_t, kEncapsulationKeySize> ek{};
    std::array<std::uint8_t, kDecapsulationKeySize> dk{};
    generateKeysFromSeeds(rho, sigma, z, ek, dk);
    published(ek);

    std::array<std::uint8_t, kCiphertextSize> ciphertext{};
    std::array<std::uint8_t, kSharedKeySize> key{}, again{};
    if (!encapsulate(ek, m, ciphertext, key)) return 1;
    published(ciphertext);

    // The key's public part (its encapsulation key and that key's hash) is public.
    auto publicPart = std::span(dk).subspan(kDecapsulationKeySize - kEncapsulationKeySize - 64,
                                            kEncapsulationKeySize + 32);
    published(publicPart);
    decapsulate(dk, ciphertext, again);
    std::array<std::uint8_t, kCiphertextSize> other = ciphertext;
    other[5] ^= 1;
    decapsulate(dk, other, again);

    std::puts("no secret-dependent branch or index reported above means constant time");
    return 0;
}
