// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// X-Wing, the hybrid KEM MLKEM768-X25519 (HPKE KEM 0x647a; draft-connolly-cfrg-xwing-kem):
// ML-KEM-768 and X25519 side by side, their shared secrets bound together by SHA3-256, so
// that the result stands while either of the two stands. Its decapsulation key is a 32-byte
// seed, which age keeps as the identity.
namespace kestrelle::mlkem::xwing {

inline constexpr std::size_t kSeedSize = 32;
inline constexpr std::size_t kPublicKeySize = 1216;   // ML-KEM's 1184 bytes, then X25519's 32
inline constexpr std::size_t kCiphertextSize = 1120;  // ML-KEM's 1088 bytes, then X25519's 32
inline constexpr std::size_t kSharedSecretSize = 32;
inline constexpr std::size_t kEncapsulationRandomSize = 64;

using Seed = std::span<const std::uint8_t, kSeedSize>;
using PublicKey = std::span<const std::uint8_t, kPublicKeySize>;
using Ciphertext = std::span<const std::uint8_t, kCiphertextSize>;
using SharedSecret = std::span<std::uint8_t, kSharedSecretSize>;

void publicKeyOf(Seed seed, std::span<std::uint8_t, kPublicKeySize> publicKey);

// Encapsulate with the caller's 64 random bytes (ML-KEM's m, then the ephemeral X25519
// secret). False, nothing written, for a public key that is none: an ML-KEM part that fails
// the modulus check, or an X25519 part of low order (whose shared secret is all zeros).
[[nodiscard]] bool encapsulate(PublicKey publicKey,
                               std::span<const std::uint8_t, kEncapsulationRandomSize> random,
                               std::span<std::uint8_t, kCiphertextSize> ciphertext,
                               SharedSecret sharedSecret);

// False, nothing written, when the ciphertext's X25519 part is of low order; any other
// ciphertext gives a secret (ML-KEM's implicit rejection makes a wrong one a wrong secret).
[[nodiscard]] bool decapsulate(Seed seed, Ciphertext ciphertext, SharedSecret sharedSecret);

}  // namespace kestrelle::mlkem::xwing
