// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace kestrelle::editor {

// The main window's toolbar buttons by their keys: the keys the toolbar's click passes, and by
// which the code enables and disables them.
namespace toolbar {
inline constexpr std::string_view kNew = "New";
inline constexpr std::string_view kOpen = "Open";
inline constexpr std::string_view kSave = "Save";
inline constexpr std::string_view kPrint = "Print";
inline constexpr std::string_view kCut = "Cut";
inline constexpr std::string_view kCopy = "Copy";
inline constexpr std::string_view kPaste = "Paste";
inline constexpr std::string_view kDelete = "Delete";
inline constexpr std::string_view kProtect = "Protect";
inline constexpr std::string_view kUnprotect = "Unprotect";
inline constexpr std::string_view kEncrypt = "Encrypt";
inline constexpr std::string_view kDecrypt = "Decrypt";
inline constexpr std::string_view kLock = "Lock";
inline constexpr std::string_view kHelp = "Help";

}  // namespace toolbar

}  // namespace kestrelle::editor
