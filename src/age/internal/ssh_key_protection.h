// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "age/secure_bytes.h"

// How OpenSSH protects a private key with a passphrase (PROTOCOL.key): bcrypt_pbkdf turns the
// passphrase and the file's salt into a key and IV, under which the private section is encrypted
// with one of the ciphers `ssh-keygen` writes.
namespace kestrelle::age::ssh {

inline constexpr std::string_view kBcryptKdf = "bcrypt";

// aes256-cbc is what ssh-keygen wrote before aes256-ctr, and what keys made then still have.
enum class KeyCipher { Aes256Ctr, Aes256Cbc, Aes256Gcm, ChaCha20Poly1305 };

// What a cipher takes from bcrypt_pbkdf (its key, then its IV), the block the private section
// is padded to, and the authentication tag that follows the section.
struct CipherShape {
    std::size_t keySize = 0;
    std::size_t ivSize = 0;
    std::size_t blockSize = 0;
    std::size_t tagSize = 0;
};

// The cipher of that name in the key file: "aes256-ctr", "aes256-cbc",
// "aes256-gcm@openssh.com", "chacha20-poly1305@openssh.com"; empty for another.
std::optional<KeyCipher> keyCipherNamed(std::string_view name);
CipherShape shapeOf(KeyCipher cipher);

// bcrypt_pbkdf as OpenBSD defines it and OpenSSH uses it, `size` bytes. Each round costs as
// much for every 32 bytes asked.
SecureBytes bcryptPbkdf(const SecureBytes& passphrase, std::span<const unsigned char> salt,
                        std::uint32_t rounds, std::size_t size);

// The private section decrypted under keyAndIv (the cipher's shape.keySize + shape.ivSize
// bytes); empty when its tag does not verify, as under a wrong passphrase. `tag` has
// shape.tagSize bytes.
std::optional<SecureBytes> decryptSection(KeyCipher cipher, const SecureBytes& keyAndIv,
                                          std::span<const unsigned char> encrypted,
                                          std::span<const unsigned char> tag);

}  // namespace kestrelle::age::ssh
