// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/common_dialog.h"

namespace kestrelle::editor {

// Flags set before each showing.
// Open takes several files at once, each opened in a tab of its own.
inline constexpr platform::DialogFlags kOpenFileFlags =
    platform::DialogFlags{platform::DialogFlag::FileMustExist, platform::DialogFlag::HideReadOnly,
                          platform::DialogFlag::AllowMultiSelect};
inline constexpr platform::DialogFlags kSaveFileFlags = platform::DialogFlags{
    platform::DialogFlag::OverwritePrompt, platform::DialogFlag::HideReadOnly};

// The title of the save dialog and of the questions asked about saving; the same for opening.
inline constexpr const char* kSaveTitle = "Save File";
inline constexpr const char* kOpenTitle = "Open File";

// The main window's dialogs for opening and saving text files, as they start.
platform::CommonDialog openFileDialog();
platform::CommonDialog saveFileDialog();

// Makes the save dialog offer the kind of file the document is saved as: encrypted (.age)
// files for an encrypted document, text files for any other.
void offerFilesOfKind(platform::CommonDialog& saveDialog, bool encrypted);

// What Save As writes the document as: the type chosen in its dialog.
enum class SaveAsKind { PlainText, Passphrase, Recipients };
// Makes the save dialog offer Save As's types, the plain ones and the two encrypted ones, with
// the one of `kind` selected.
void offerSaveAsKinds(platform::CommonDialog& saveDialog, SaveAsKind kind);
// The kind of the type the user left selected in Save As's dialog.
SaveAsKind chosenSaveAsKind(const platform::CommonDialog& saveDialog);

// The file that the save dialog proposes: the one the document was last opened from or saved
// to, so that Save goes back where the file came from; for a new document, "Untitled.txt" in
// the documents folder ("Untitled.age" for a new encrypted note).
std::string proposedSavePath(const std::string& documentPath, const std::string& documentsFolder,
                             bool encrypted = false);

}  // namespace kestrelle::editor
