// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "age/keys.h"
#include "age/secure_bytes.h"
#include "platform/platform.h"

namespace kestrelle::secret_prompts {

// The identity files that open files for age keys, one path a line, in the settings: as
// age-keygen writes them, OpenSSH Ed25519 private keys (protected by a passphrase or not), or
// either encrypted with a passphrase.
inline constexpr const char* kIdentityFilesKey = "keys/identityFiles";

std::vector<std::string> identityFiles(platform::Settings& settings);
// Adds the path at the end of the list, unless it is there already.
void addIdentityFile(platform::Settings& settings, const std::string& path);

// The passphrases of protected identity files that opened them, by the file's path, kept in
// locked memory until forgotten, so that the next file for the same keys opens without asking
// again. Wiped when they go.
class KeptIdentityPassphrases {
public:
    const age::SecureBytes* find(const std::string& path) const;
    void keep(const std::string& path, age::SecureBytes passphrase);
    void forget(const std::string& path) { kept_.erase(path); }
    void forgetAll() { kept_.clear(); }

private:
    std::map<std::string, age::SecureBytes> kept_;
};

// Asks the passphrase of a protected identity file in the passphrase window.
age::PassphraseAsker identityPassphraseAsker(platform::Platform& platform);

// The identities of one identity file; throws age::KeyError saying why it gives none. A
// protected one's passphrase is asked in the passphrase window (after a question, when one try
// costs far more than usual), its key derivation runs under the busy window, and a wrong
// passphrase is said and asked again. With `kept`, the passphrase kept there for the file is
// tried first, unasked, and the one that opens it is kept.
age::Identities identitiesOf(platform::Platform& platform, const std::string& path,
                             KeptIdentityPassphrases* kept = nullptr);
// The identities of every identity file of the settings, in their order.
age::Identities ownIdentities(platform::Platform& platform,
                              KeptIdentityPassphrases* kept = nullptr);

}  // namespace kestrelle::secret_prompts
