// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "age/header.h"
#include "age/keys.h"
#include "age/secure_bytes.h"

// The keys of age plugins: a recipient "age1NAME1…" or an identity "AGE-PLUGIN-NAME-1…" is
// the business of the program age-plugin-NAME, which alone wraps and unwraps file keys for it.
// The age room knows these keys by their text and leaves running the programs to its caller,
// through PluginKeys.
namespace kestrelle::age {

inline constexpr std::string_view kPluginProgramPrefix = "age-plugin-";

// True for a NAME a plugin may have: not empty, letters, digits, "-", "_", "." and "+" alone,
// so that the program's name it makes can never be a path.
bool isPluginName(std::string_view name);

// "age-plugin-NAME", NAME in lower case.
std::string pluginProgramName(std::string_view pluginName);

// Wraps and unwraps file keys for plugins' keys, by running their programs.
class PluginKeys {
public:
    virtual ~PluginKeys() = default;
    // The stanzas that wrap the file key for each of the recipients, all of them plugins'.
    // Throws AgeError (Failed) saying why when one of them cannot be wrapped for.
    virtual std::vector<Stanza> wrap(const SecureBytes& fileKey,
                                     const std::vector<const Recipient*>& recipients) = 0;
    // The file key that one of the identities, all of them plugins', opens from the stanzas;
    // empty when none opens one. Throws AgeError saying why when a plugin fails or finds the
    // header damaged.
    virtual std::optional<SecureBytes> unwrap(const std::vector<Stanza>& stanzas,
                                              const std::vector<const Identity*>& identities) = 0;
};

}  // namespace kestrelle::age
