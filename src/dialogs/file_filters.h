// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::dialogs {

// The file dialogs' filters, the same wherever a kind of file is chosen.
inline constexpr const char* kTextFilesFilter = "Text Files (*.txt)|*.txt";
inline constexpr const char* kEncryptedFilesFilter = "Encrypted Files (*.age)|*.age";
// Every kind of file the editor opens.
inline constexpr const char* kDocumentsFilter =
    "Documents (*.txt *.text *.md *.rtf *.age *.kst *.log)|"
    "*.txt;*.text;*.md;*.rtf;*.age;*.kst;*.log";
// Any file, one without an extension too.
inline constexpr const char* kAllFilesFilter = "All Files (*)|*";
// Identity and recipients files, which have no agreed name: ~/.ssh/id_ed25519, key.txt.
inline constexpr const char* kKeyFilesFilter = kAllFilesFilter;

}  // namespace kestrelle::dialogs
