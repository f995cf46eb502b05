// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/common_dialog.h"

namespace kestrelle::editor {

// Flags set before each showing.
inline constexpr int kOpenFileFlags =
    platform::CommonDialog::kFileMustExist + platform::CommonDialog::kHideReadOnly;
inline constexpr int kSaveFileFlags =
    platform::CommonDialog::kOverwritePrompt + platform::CommonDialog::kHideReadOnly;

// The main window's dialogs for opening and saving text files, as they start.
platform::CommonDialog openFileDialog();
platform::CommonDialog saveFileDialog();

// The name that the save dialog proposes: the open dialog's file name without its folder,
// whether "\" or "/" separates it.
std::string proposedSaveName(const std::string& openFileName);

}  // namespace kestrelle::editor
