// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "age/header.h"
#include "age/keys.h"
#include "age/plugin_keys.h"
#include "age/secure_bytes.h"

// The recipient stanzas of age's keys: "-> X25519 <share>" and "-> ssh-ed25519 <tag> <share>",
// each over a 32-byte body, the file key sealed under a key agreed by X25519 with a fresh
// ephemeral share, as the age format defines them (and age's agessh package for SSH keys);
// and "-> mlkem768x25519 <enc>", the file key sealed by HPKE over the hybrid KEM X-Wing.
namespace kestrelle::age {

inline constexpr std::string_view kX25519StanzaType = "X25519";
inline constexpr std::string_view kSshEd25519StanzaType = "ssh-ed25519";
inline constexpr std::string_view kPostQuantumStanzaType = "mlkem768x25519";
inline constexpr std::string_view kScryptStanzaType = "scrypt";

// The file key wrapped for the recipient, under a fresh ephemeral share. A plugin's recipient is
// its plugin's to wrap for: AgeError (Failed).
Stanza wrapFileKey(const SecureBytes& fileKey, const Recipient& recipient);

// The file key, when the stanza is the identity's; empty when it is another key's. A stanza of
// the identity's type that breaks the format's rules throws AgeError (Damaged).
std::optional<SecureBytes> unwrapFileKey(const Stanza& stanza, const Identity& identity);

// The file key from the first stanza that one of the identities opens, trying each identity
// over every stanza in turn, as age does; then plugins' identities, all at once, by `plugins`
// (after the others, which ask the user nothing). A scrypt stanza, alone or not, is refused
// (Damaged); none that opens: WrongPassphrase.
SecureBytes unwrapFileKey(const Header& header, const Identities& identities,
                          PluginKeys* plugins = nullptr);

}  // namespace kestrelle::age
