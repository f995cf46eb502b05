// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::platform {

// Settings of one file or printer dialog, kept by the window that owns it. The caller sets
// Flags (and FileName) just before Platform::showOpen, showSave or showPrinter; after OK,
// FileName holds the full path of the chosen file.
struct CommonDialog {
    static constexpr int kFileMustExist = 4096;
    static constexpr int kOverwritePrompt = 2;
    static constexpr int kHideReadOnly = 4;
    static constexpr int kPrintSetup = 64;  // the printer dialog in its printer-setup form

    int Flags = 0;
    std::string FileName;
    std::string Filter;      // description|pattern pairs: "Text Files (*.txt)|*.txt"
    std::string DefaultExt;  // ".txt"
    std::string DialogTitle;
    bool CancelError = false;  // true: a cancel throws PlatformError(Failure::Cancelled)
};

}  // namespace kestrelle::platform
