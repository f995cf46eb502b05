// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::dialogs {

// The status text while no activity is under way: the main window shows it at start, and
// every window that sets an activity's text gives it back when it unloads.
inline constexpr const char* kReadyText = "Press F1 to get Help";

}  // namespace kestrelle::dialogs
