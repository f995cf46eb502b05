// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::editor {

// The main window's toolbar buttons by their place, 1-based, separators counted: the code
// enables and disables them by place.
namespace toolbar {
inline constexpr int kSave = 4;
inline constexpr int kPrint = 5;
inline constexpr int kCut = 7;
inline constexpr int kCopy = 8;
inline constexpr int kPaste = 9;
inline constexpr int kDelete = 10;
}  // namespace toolbar

}  // namespace kestrelle::editor
