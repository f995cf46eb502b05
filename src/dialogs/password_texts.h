// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::dialogs {

// The titles of the messages about a typed password (protection dialogs) or passphrase
// (encryption dialogs, and the editor's Open and Save of encrypted files).
inline constexpr const char* kPasswordErrorTitle = "Password Error";
inline constexpr const char* kPassphraseErrorTitle = "Passphrase Error";

}  // namespace kestrelle::dialogs
