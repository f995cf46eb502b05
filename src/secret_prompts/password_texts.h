// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace kestrelle::secret_prompts {

// The titles of the messages about a typed password (protection dialogs) or passphrase
// (encryption dialogs, and the editor's Open and Save of encrypted files).
inline constexpr const char* kPasswordErrorTitle = "Password Error";
inline constexpr const char* kPassphraseErrorTitle = "Passphrase Error";

// The label of the passphrase window's box for the file at `path`.
inline std::string passphrasePrompt(const std::string& path) {
    return "Passphrase for " + std::filesystem::path(path).filename().string() + ":";
}

}  // namespace kestrelle::secret_prompts
