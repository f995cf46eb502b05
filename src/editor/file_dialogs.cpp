// SPDX-License-Identifier: MIT
#include "editor/file_dialogs.h"

#include <filesystem>
#include <iterator>

#include "dialogs/file_filters.h"

namespace kestrelle::editor {

namespace {
using dialogs::kAllFilesFilter;
using dialogs::kDocumentsFilter;
using dialogs::kEncryptedFilesFilter;
using dialogs::kTextFilesFilter;
constexpr const char* kTextExtension = ".txt";
constexpr const char* kEncryptedExtension = ".age";
constexpr const char* kNewDocumentName = "Untitled.txt";
constexpr const char* kNewEncryptedName = "Untitled.age";
constexpr const char* kRichTextFilesFilter = "Rich Text Files (*.rtf)|*.rtf";

// Save As's types, in the order its dialog lists them.
struct SaveAsType {
    SaveAsKind kind;
    const char* filter;
    const char* extension;
};
constexpr SaveAsType kSaveAsTypes[] = {
    {SaveAsKind::PlainText, kTextFilesFilter, kTextExtension},
    {SaveAsKind::Passphrase, "Encrypted with a passphrase (*.age)|*.age", kEncryptedExtension},
    {SaveAsKind::Recipients, "Encrypted for recipients (*.age)|*.age", kEncryptedExtension},
};
}  // namespace

platform::CommonDialog openFileDialog() {
    return {
        .Flags = kOpenFileFlags,
        .FileName = "*.txt",
        // Every kind of file Open reads at once first, then each kind alone. The dialog is
        // kept, so the filter last chosen comes back at the next Open.
        .Filter = std::string(kDocumentsFilter) + "|" + kTextFilesFilter + "|" +
                  kRichTextFilesFilter + "|" + kEncryptedFilesFilter + "|" + kAllFilesFilter,
        .DefaultExt = kTextExtension,
        .DialogTitle = kOpenTitle,
        // A cancel ends Open; without it, Open would read the last file chosen again over
        // the document.
        .CancelError = true,
    };
}

// The filter and extension are only starting values: saveWithDialog sets them for the document's
// kind, with the name and flags, before each showing. CancelError makes a cancel arrive as a
// PlatformError, which saveWithDialog turns into false.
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
    saveDialog.FilterIndex = 0;
}

void offerSaveAsKinds(platform::CommonDialog& saveDialog, SaveAsKind kind) {
    saveDialog.Filter.clear();
    for (std::size_t place = 0; place < std::size(kSaveAsTypes); ++place) {
        const SaveAsType& type = kSaveAsTypes[place];
        if (place > 0) saveDialog.Filter += '|';
        saveDialog.Filter += type.filter;
        if (type.kind != kind) continue;
        saveDialog.FilterIndex = place;
        saveDialog.DefaultExt = type.extension;
    }
}

SaveAsKind chosenSaveAsKind(const platform::CommonDialog& saveDialog) {
    return saveDialog.FilterIndex < std::size(kSaveAsTypes)
               ? kSaveAsTypes[saveDialog.FilterIndex].kind
               : SaveAsKind::PlainText;
}

std::string proposedSavePath(const std::string& documentPath, const std::string& documentsFolder,
                             bool encrypted) {
    if (!documentPath.empty()) return documentPath;
    return (std::filesystem::path(documentsFolder) /
            (encrypted ? kNewEncryptedName : kNewDocumentName))
        .string();
}

}  // namespace kestrelle::editor
