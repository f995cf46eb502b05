// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::editor {

// The main window's toolbar buttons by their place, 1-based, separators counted: the code
// enables and disables them by place.
namespace toolbar {
inline constexpr int kNew = 2;
inline constexpr int kOpen = 3;
inline constexpr int kSave = 4;
inline constexpr int kPrint = 5;
inline constexpr int kCut = 7;
inline constexpr int kCopy = 8;
inline constexpr int kPaste = 9;
inline constexpr int kDelete = 10;
inline constexpr int kProtect = 12;
inline constexpr int kUnprotect = 13;
inline constexpr int kEncrypt = 14;
inline constexpr int kDecrypt = 15;
inline constexpr int kHelp = 17;
}  // namespace toolbar

}  // namespace kestrelle::editor
