// SPDX-License-Identifier: MIT
// frmMain's file commands: New, Open, Save, Exit and saveit, each with its failure path.

#include <iomanip>
#include <sstream>

#include "dialogs/failure_title.h"
#include "editor/file_dialogs.h"
#include "editor/frmMain.h"
#include "editor/toolbar_buttons.h"
#include "files/whole_file.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "text/text_encoding.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kSaveQuestion = "Save Current Creation?";
constexpr const char* kSaveFailure =
    "An error occured saving the file.  Ensure that file name is not in use by another program.";
constexpr const char* kPlainTextQuestion = "Save as plain text? The formatting will be lost.";
constexpr const char* kOpenFailure =
    "An error occured opening the file.  Ensure it is a valid (.TXT) file and is not in use by "
    "another program.";

// A failure after the user asked for the save, other than the cancelled save dialog or a step
// the user declined.
bool saveFailed(const platform::PlatformError& error, bool saveAccepted) {
    return saveAccepted && error.failure() != platform::Failure::Cancelled &&
           error.failure() != platform::Failure::Declined;
}

// Names the character by its code point too: it may be one that shows as nothing.
std::string unencodableQuestion(const text::Unencodable& unencodable, const std::string& encoding) {
    std::ostringstream question;
    question << "The character \"" << unencodable.character << "\" (U+" << std::hex
             << std::uppercase << std::setw(4) << std::setfill('0')
             << static_cast<unsigned long>(unencodable.codePoint) << std::dec << ") on line "
             << unencodable.line << " cannot be written in " << encoding
             << ", the encoding of this file.  Save the file as UTF-8 instead?";
    return question.str();
}

// Leaves the save as a cancelled save dialog does: silently, with nothing written.
[[noreturn]] void abandonSave(const std::string& why) {
    throw platform::PlatformError(platform::Failure::Declined, why);
}

}  // namespace

// The save offer. `saveAccepted` becomes true as soon as the user answers Yes; a cancelled
// save dialog and a failing save throw.
void frmMain::makeSaveOffer(bool& saveAccepted) {
    if (platform_.msgBox(kSaveQuestion, platform::MessageStyle::QuestionYesNo, kSaveTitle) !=
        platform::Answer::Yes) {
        return;
    }
    saveAccepted = true;
    cdbSaveFile.FileName = proposedSaveName(cdbOpenFile.FileName);
    cdbSaveFile.Flags = kSaveFileFlags;
    offerFilesOfKind(cdbSaveFile, documentEncrypted_);
    platform_.showSave(cdbSaveFile);
    saveDocument();
}

// The document is saved in the form of the file it came from, once the user has agreed to
// what that form loses; its form is then the saved file's.
void frmMain::saveDocument() {
    if (documentRichText_ &&
        platform_.msgBox(kPlainTextQuestion, platform::MessageStyle::QuestionYesNo, kSaveTitle) !=
            platform::Answer::Yes) {
        abandonSave("the formatting is kept");
    }
    text::TextForm form = documentForm_;
    const std::string bytes = documentFileBytes(form);
    if (documentEncrypted_) {
        saveEncryptedDocument(cdbSaveFile.FileName, bytes);
    } else {
        saveDocumentText(cdbSaveFile.FileName, bytes);
    }
    documentForm_ = form;
    documentRichText_ = false;
}

// The document's text as a file of the given form. A character the form's encoding has no
// place for is named, and the user may have the file as UTF-8 instead (its line ends kept),
// which then becomes the form.
std::string frmMain::documentFileBytes(text::TextForm& form) {
    const std::string shown = document_.RichTextBox1().Text();
    text::EncodedText encoded = text::encodeText(shown, form);
    if (!encoded.unencodable) return std::move(encoded.bytes);
    if (platform_.msgBox(unencodableQuestion(*encoded.unencodable, form.encoding),
                         platform::MessageStyle::QuestionYesNoCancel,
                         kSaveTitle) != platform::Answer::Yes) {
        abandonSave("the character does not fit the file's encoding");
    }
    form = text::TextForm{.lineEnd = form.lineEnd};
    return text::encodeText(shown, form).bytes;
}

// The document as a plain-text file, whole or not at all. A new file may be read and written
// by whoever the user's umask lets, as every editor's are.
void frmMain::saveDocumentText(const std::string& path, const std::string& bytes) {
    using enum std::filesystem::perms;
    constexpr std::filesystem::perms kNewFilePermissions =
        owner_read | owner_write | group_read | group_write | others_read | others_write;
    try {
        files::writeWholeFile(files_, path, bytes, kNewFilePermissions);
    } catch (const files::FileError& error) {
        throw platform::PlatformError(platform::Failure::General, error.what());
    }
}

void frmMain::mnuFileNew_Click() {
    bool saveAccepted = false;
    try {
        if (DocDirty == "Y") makeSaveOffer(saveAccepted);
        emptyDocument();
        DocDirty = "N";
    } catch (const platform::PlatformError& error) {
        if (saveFailed(error, saveAccepted)) {
            platform_.msgBox(kSaveFailure, platform::MessageStyle::Critical,
                             dialogs::kFailureTitle);
            return;  // the document the user wanted saved stays
        }
        emptyDocument();
        DocDirty = "N";
        window_->setMenuEnabled("mnuFileSave", false);
        window_->setButtonEnabled(toolbar::kSave, false);
    }
}

void frmMain::mnuFileOpen_Click() {
    try {
        if (DocDirty == "Y") {
            bool saveAccepted = false;  // Open shows its own message whatever failed
            makeSaveOffer(saveAccepted);
        }
        if (!chooseFileToOpen()) return;
        readChosenFile();
    } catch (const platform::PlatformError& error) {
        openFailed(error);
    }
}

void frmMain::openFile(const std::string& path) {
    cdbOpenFile.FileName = path;
    try {
        readChosenFile();
    } catch (const platform::PlatformError& error) {
        openFailed(error);
    }
}

// Open's failure path: a missing file is silent.
void frmMain::openFailed(const platform::PlatformError& error) {
    if (error.failure() != platform::Failure::FileNotFound) showOpenFailure({});
}

// The open failure message, with what went wrong below it on a line of its own when known.
void frmMain::showOpenFailure(const std::string& reason) {
    std::string message = kOpenFailure;
    if (!reason.empty()) message += "\n" + reason;
    platform_.msgBox(message, platform::MessageStyle::Critical, dialogs::kFailureTitle);
}

// Gives false when the user cancelled the open dialog.
bool frmMain::chooseFileToOpen() {
    cdbOpenFile.Flags = kOpenFileFlags;
    try {
        platform_.showOpen(cdbOpenFile);
    } catch (const platform::PlatformError& error) {
        if (error.failure() == platform::Failure::Cancelled) return false;
        throw;
    }
    return true;
}

void frmMain::mnuFileSave_Click() {
    bool saveAccepted = false;
    try {
        makeSaveOffer(saveAccepted);
        if (!saveAccepted) return;
        DocDirty = "N";
    } catch (const platform::PlatformError& error) {
        if (saveFailed(error, saveAccepted)) {
            platform_.msgBox(kSaveFailure, platform::MessageStyle::Critical,
                             dialogs::kFailureTitle);
        }
    }
}

void frmMain::mnuFileExit_Click() {
    if (saveOfferLetsUsLeave()) platform_.endProgram();
}

bool frmMain::Form_Unload() {
    if (!saveOfferLetsUsLeave()) return false;
    document_.Unload();
    platform_.endProgram();
    return true;
}

// The save offer before the program ends, when the document changed. Gives false when a save
// that the user asked for failed: the program then goes on, with the work.
bool frmMain::saveOfferLetsUsLeave() {
    bool saveAccepted = false;
    try {
        if (DocDirty == "Y") makeSaveOffer(saveAccepted);
    } catch (const platform::PlatformError& error) {
        if (saveFailed(error, saveAccepted)) {
            platform_.msgBox(kSaveFailure, platform::MessageStyle::Critical,
                             dialogs::kFailureTitle);
            return false;
        }
    }
    return true;
}

void frmMain::saveit() {
    bool saveAccepted = false;
    try {
        makeSaveOffer(saveAccepted);
        emptyDocument();
        DocDirty = "N";
    } catch (const platform::PlatformError& error) {
        if (saveFailed(error, saveAccepted)) {
            platform_.msgBox(kSaveFailure, platform::MessageStyle::Critical,
                             dialogs::kFailureTitle);
        }
    }
}

}  // namespace kestrelle::editor
