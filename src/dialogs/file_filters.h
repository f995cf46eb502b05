// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::dialogs {

// The file dialogs' filters, the same wherever a kind of file is chosen.
inline constexpr const char* kTextFilesFilter = "Text Files (*.txt)|*.txt";
inline constexpr const char* kEncryptedFilesFilter = "Encrypted Files (*.age)|*.age";
// Identity and recipients files, which have no agreed name: ~/.ssh/id_ed25519, key.txt.
inline constexpr const char* kKeyFilesFilter = "All Files (*)|*";

}  // namespace kestrelle::dialogs
