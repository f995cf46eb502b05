// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "age/keys.h"

// SSH's forms of an Ed25519 key: the wire form of a public key, and the OpenSSH private key
// file (PROTOCOL.key) that `ssh-keygen -t ed25519` writes.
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

// The identity of an OpenSSH private key file; throws KeyError for one protected by a
// passphrase, one of another type (ssh-rsa…), or one that is damaged.
Identity parsePrivateKey(std::string_view text, const std::string& name);

}  // namespace kestrelle::age::ssh
