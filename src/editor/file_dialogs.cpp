// SPDX-License-Identifier: MIT
#include "editor/file_dialogs.h"

#include "dialogs/file_filters.h"

namespace kestrelle::editor {

namespace {
using dialogs::kEncryptedFilesFilter;
using dialogs::kTextFilesFilter;
constexpr const char* kTextExtension = ".txt";
constexpr const char* kEncryptedExtension = ".age";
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
        .DialogTitle = kSaveTitle,
        .CancelError = true,
    };
}

void offerFilesOfKind(platform::CommonDialog& saveDialog, bool encrypted) {
    saveDialog.Filter = encrypted ? kEncryptedFilesFilter : kTextFilesFilter;
    saveDialog.DefaultExt = encrypted ? kEncryptedExtension : kTextExtension;
}

std::string proposedSaveName(const std::string& openFileName) {
    const std::size_t lastSeparator = openFileName.find_last_of("\\/");
    return lastSeparator == std::string::npos ? openFileName
                                              : openFileName.substr(lastSeparator + 1);
}

}  // namespace kestrelle::editor
