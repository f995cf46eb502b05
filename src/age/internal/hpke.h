// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "age/secure_bytes.h"

// HPKE (RFC 9180) in base mode for one message, with the suite age's post-quantum stanza
// names: KEM MLKEM768-X25519 (X-Wing, 0x647a), KDF HKDF-SHA256, AEAD ChaCha20-Poly1305, and
// an empty aad.
namespace kestrelle::age::hpke {

struct Sealed {
    std::vector<unsigned char> encapsulatedKey;  // enc: X-Wing's 1120-byte ciphertext
    std::vector<unsigned char> ciphertext;       // the message and its 16-byte tag
};

// SealBase(pkR, info, aad = "", pt). Empty for a public key X-Wing refuses (see x_wing.h).
std::optional<Sealed> sealBase(std::span<const unsigned char> recipientKey, std::string_view info,
                               std::span<const unsigned char> plaintext);

// The seal's key schedule reached from an X-Wing seed. Empty for an encapsulated key whose
// X25519 part is of low order.
struct Opener {
    SecureBytes key;
    std::vector<unsigned char> nonce;
};
std::optional<Opener> receiverContext(std::span<const unsigned char> seed,
                                      std::span<const unsigned char> encapsulatedKey,
                                      std::string_view info);

// OpenBase's decryption; empty when the tag does not match.
std::optional<SecureBytes> open(const Opener& context, std::span<const unsigned char> ciphertext);

}  // namespace kestrelle::age::hpke
