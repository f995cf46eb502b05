// SPDX-License-Identifier: MIT
#include "editor/file_dialogs.h"

namespace kestrelle::editor {

namespace {
constexpr const char* kTextFilesFilter = "Text Files (*.txt)|*.txt";
constexpr const char* kTextExtension = ".txt";
}  // namespace

platform::CommonDialog openFileDialog() {
    return {
        .Flags = kOpenFileFlags,
        .FileName = "*.txt",
        .Filter = kTextFilesFilter,
        .DefaultExt = kTextExtension,
        .DialogTitle = "Open File",
        // A cancel ends Open; without it, Open would read the last file chosen again over
        // the document.
        .CancelError = true,
    };
}

platform::CommonDialog saveFileDialog() {
    return {
        .Flags = kSaveFileFlags,
        .Filter = kTextFilesFilter,
        .DefaultExt = kTextExtension,
        .DialogTitle = "Save File",
        .CancelError = true,
    };
}

std::string proposedSaveName(const std::string& openFileName) {
    const std::size_t lastSeparator = openFileName.find_last_of("\\/");
    return lastSeparator == std::string::npos ? openFileName
                                              : openFileName.substr(lastSeparator + 1);
}

}  // namespace kestrelle::editor
