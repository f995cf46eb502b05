// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "age/internal/ssh_key_protection.h"
#include "age/keys.h"

// SSH's forms of an Ed25519 key: the wire form of a public key, and the OpenSSH private key
// file (PROTOCOL.key) that `ssh-keygen -t ed25519` writes, protected by a passphrase or not.
namespace kestrelle::age::ssh {

inline constexpr std::string_view kEd25519Type = "ssh-ed25519";
inline constexpr std::string_view kRsaType = "ssh-rsa";
inline constexpr std::string_view kPrivateKeyBegin = "-----BEGIN OPENSSH PRIVATE KEY-----";

// The public key as SSH puts it on the wire: the type as a string, then the key as one.
std::vector<unsigned char> ed25519WireKey(std::span<const unsigned char> publicKey);

// The 32 bytes of the Ed25519 key in the wire form; throws KeyError when it is none.
std::vector<unsigned char> ed25519KeyOfWire(std::span<const unsigned char> wire);

// The "ssh-ed25519 AAAA…" line of the key.
std::string publicKeyLine(std::span<const unsigned char> wire);

// An OpenSSH private key file, read as far as it can be without its passphrase.
class PrivateKeyFile {
public:
    // Throws KeyError, naming the file, for a file of several keys, of another type
    // (ssh-rsa…), under a cipher or key derivation Kestrelle does not know, asking for more than
    // maxRounds rounds of bcrypt_pbkdf, or damaged.
    PrivateKeyFile(std::string_view text, const std::string& name, std::uint32_t maxRounds);

    bool protectedByPassphrase() const { return cipher_.has_value(); }
    // What one passphrase tried costs, roughly; 0 for a key without one.
    double secondsPerTry() const;
    std::uint32_t rounds() const { return rounds_; }

    // The identity of a key that is not protected. Throws KeyError when what it holds is
    // damaged.
    Identity identity() const;
    // The identity of a protected key, decrypted with the passphrase, its bcrypt_pbkdf run as
    // deriveKey says. Throws KeyError: WrongPassphrase when the passphrase does not open the
    // key, Failed when what it holds is damaged.
    Identity open(const SecureBytes& passphrase, const KeyDerivation& deriveKey = {}) const;

private:
    Identity identityOf(std::span<const unsigned char> section, bool decrypted) const;

    std::string name_;
    std::optional<KeyCipher> cipher_;  // empty: the key is not protected
    std::vector<unsigned char> salt_;
    std::uint32_t rounds_ = 0;
    std::vector<unsigned char> publicKey_;
    SecureBytes section_{0};  // the private keys, encrypted when the key is protected
    std::vector<unsigned char> tag_;
};

}  // namespace kestrelle::age::ssh
