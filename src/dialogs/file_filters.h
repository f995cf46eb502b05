// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::dialogs {

// The file dialogs' filters, the same wherever a kind of file is chosen.
inline constexpr const char* kTextFilesFilter = "Text Files (*.txt)|*.txt";
inline constexpr const char* kEncryptedFilesFilter = "Encrypted Files (*.age)|*.age";

}  // namespace kestrelle::dialogs
