// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::dialogs {

// The title of every failure message box, the file and print commands' as well as the
// protection dialogs'.
inline constexpr const char* kFailureTitle = "Protection Error";

}  // namespace kestrelle::dialogs
