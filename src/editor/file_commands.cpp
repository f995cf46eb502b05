// SPDX-License-Identifier: MIT
// frmMain's file commands: New, Open, Save, Save As and Exit, each with its failure path.

#include <iomanip>
#include <sstream>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "dialogs/failure_title.h"
#include "editor/document_caption.h"
#include "editor/file_dialogs.h"
#include "editor/form_choices.h"
#include "editor/form_panel.h"
#include "editor/frmMain.h"
#include "editor/text_file_writing.h"
#include "files/file_identity.h"
#include "files/same_file.h"
#include "files/whole_file.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "text/text_encoding.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kSaveQuestion = "Save Current Creation?";
constexpr const char* kChangedOnDisk = " was changed by another program since you opened it.";
constexpr const char* kRecentFilesMenu = "mnuFileRecent";
constexpr const char* kRecentFilesTitle = "Recent Files";
constexpr const char* kSaveFailure =
    "An error occured saving the file.  Ensure that file name is not in use by another program.";
constexpr const char* kPlainTextQuestion = "Save as plain text? The formatting will be lost.";
constexpr const char* kSavingText = "Saving...";
// A new file may be read and written by whoever the user's umask lets, as every editor's are.
constexpr std::filesystem::perms kNewFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
    std::filesystem::perms::others_read | std::filesystem::perms::others_write;
constexpr const char* kOpenFailure =
    "An error occured opening the file.  Ensure it is a valid (.TXT) file and is not in use by "
    "another program.";

// A flag that holds for as long as this lives, however its scope is left.
class WhileSet {
public:
    explicit WhileSet(bool& flag) : flag_(flag) { flag_ = true; }
    ~WhileSet() { flag_ = false; }
    WhileSet(const WhileSet&) = delete;
    WhileSet& operator=(const WhileSet&) = delete;

private:
    bool& flag_;
};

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

}  // namespace

// Leaves the save as a cancelled save dialog does: silently, with nothing written.
void frmMain::abandonSave(const std::string& why) {
    throw platform::PlatformError(platform::Failure::Declined, why);
}

// The save question; on Yes, the save dialog and the save.
frmMain::SaveOffer frmMain::offerToSave() {
    // A locked text can be saved only once it is back.
    if (!unlockDocument()) return SaveOffer::Abandoned;
    switch (
        platform_.msgBox(kSaveQuestion, platform::MessageStyle::QuestionYesNoCancel, kSaveTitle)) {
        case platform::Answer::Yes:
            return saveOffered() ? SaveOffer::Saved : SaveOffer::Abandoned;
        case platform::Answer::No:
            return SaveOffer::Declined;
        default:
            return SaveOffer::Abandoned;
    }
}

bool frmMain::saveOffered() {
    if (!unlockDocument()) return false;
    return doc().path.empty() ? saveWithDialog() : saveInPlace();
}

// False when nothing was saved: the dialog was cancelled, a step of the save was declined, or
// the save failed, which is told with its reason.
bool frmMain::saveWithDialog(bool offerForm) {
    cdbSaveFile.FileName =
        proposedSavePath(doc().path, platform_.documentsFolder(), doc().encrypted);
    cdbSaveFile.Flags = kSaveFileFlags;
    offerFilesOfKind(cdbSaveFile, doc().encrypted);
    cdbSaveFile.Choices.clear();
    if (offerForm) cdbSaveFile.Choices = formChoices(doc().form);
    try {
        platform_.showSave(cdbSaveFile);
    } catch (const platform::PlatformError&) {
        return false;  // the dialog was cancelled
    }
    return saveTo(cdbSaveFile.FileName,
                  offerForm ? chosenForm(doc().form, cdbSaveFile.Choices) : doc().form,
                  SaveWay::ToChosenFile);
}

bool frmMain::saveInPlace() {
    // A locked text can be saved only once it is back.
    if (!unlockDocument()) return false;
    return saveTo(doc().path, doc().form, SaveWay::InPlace);
}

frmMain::Overwrite frmMain::mayOverwrite(const std::string& path) {
    if (!doc().identity || !files::namesSameFile(path, doc().path)) return Overwrite::Agreed;
    const std::optional<files::FileIdentity> now = files::identityOf(path);
    // A file deleted or moved away is only written again.
    if (!now || *now == *doc().identity) return Overwrite::Agreed;
    enum Button : std::size_t { kOverwrite, kSaveCopy, kCancel };
    const platform::ChoiceQuestion question{
        .text = documentName(path) + kChangedOnDisk,
        .title = kSaveTitle,
        .buttons = {"Overwrite", "Save as Copy...", "Cancel"},
        .defaultButton = kCancel,
        .safeButton = kCancel,
    };
    switch (platform_.askChoice(question)) {
        case kOverwrite:
            return Overwrite::Agreed;
        case kSaveCopy:
            return saveWithDialog(true) ? Overwrite::SavedAsCopy : Overwrite::Declined;
        default:
            return Overwrite::Declined;
    }
}

bool frmMain::saveTo(const std::string& path, const text::TextForm& form, SaveWay way) {
    switch (mayOverwrite(path)) {
        case Overwrite::Agreed:
            break;
        case Overwrite::SavedAsCopy:
            return true;
        case Overwrite::Declined:
            return false;
    }
    // Never a plain text in a file named ".age": encrypted, or another name.
    const bool wasEncrypted = doc().encrypted;
    if (!encryptsUnderAgeName(path)) return saveWithDialog(way == SaveWay::ToChosenFile);
    try {
        saveDocument(path, form, way);
    } catch (const platform::PlatformError& error) {
        if (error.failure() != platform::Failure::Cancelled &&
            error.failure() != platform::Failure::Declined) {
            platform_.msgBox(platform::withReason(kSaveFailure, error.what()),
                             platform::MessageStyle::Critical, dialogs::kFailureTitle);
        }
        if (!wasEncrypted) setDocumentEncrypted(false);
        return false;
    }
    const bool sameFile = doc().watch && path == doc().path;
    doc().path = path;
    doc().identity = files::identityOf(path);
    // The file as saved is the one told of from now on.
    if (!sameFile) watchFileOf(doc());
    doc().changedOnDisk = false;
    showDiskNotice();
    rememberFile(doc().path);
    // Typed into while its file was written: what is in the file is not what the user sees.
    if (editedWhileSaving_) {
        showCaption();
        return true;
    }
    document_.RichTextBox1().markUnmodified();
    setModified(false);
    discardRecoveryCopy();
    return true;
}

// Before a command that discards the document: true when it may go on, because nothing is
// unsaved or the user saved it or chose not to. A cancel or a failed save keeps the document,
// and the command does nothing.
bool frmMain::unsavedWorkSettled() {
    return !doc().modified || offerToSave() != SaveOffer::Abandoned;
}

// The document is saved in the form of the file it came from, once the user has agreed to
// what that form loses; its form is then the saved file's.
void frmMain::saveDocument(const std::string& path, text::TextForm form, SaveWay way) {
    if (doc().richText &&
        platform_.msgBox(kPlainTextQuestion, platform::MessageStyle::QuestionYesNo, kSaveTitle) !=
            platform::Answer::Yes) {
        abandonSave("the formatting is kept");
    }
    editedWhileSaving_ = false;
    if (doc().encrypted) {
        saveEncryptedDocument(path, documentFileBytes(form), way);
    } else {
        writeDocumentText(path, form);
    }
    setDocumentForm(form);
    doc().richText = false;
}

// The document's text as a file of the given form, made in place; the other forms' bytes are
// made by text::encodeText, whose buffers wipe themselves as the text does.
services::SecretText frmMain::documentFileBytes(text::TextForm& form) {
    services::SecretText shown = document_.RichTextBox1().Text();
    if (text::writesTextAsItIs(form)) return text::encodeInPlace(std::move(shown), form);
    text::EncodedText encoded = text::encodeText(shown, form);
    if (!encoded.unencodable) return std::move(encoded.bytes);
    agreeToUtf8(*encoded.unencodable, form);
    return std::move(text::encodeText(shown, form).bytes);
}

// A character is named, and the file keeps its line ends.
void frmMain::agreeToUtf8(const text::Unencodable& unencodable, text::TextForm& form) {
    if (platform_.msgBox(unencodableQuestion(unencodable, form.encoding),
                         platform::MessageStyle::QuestionYesNoCancel,
                         kSaveTitle) != platform::Answer::Yes) {
        abandonSave("the character does not fit the file's encoding");
    }
    form = text::TextForm{.lineEnd = form.lineEnd};
}

// The document as a plain-text file, whole or not at all.
void frmMain::saveDocumentText(const std::string& path, std::string_view bytes) {
    try {
        files::writeWholeFile(savingFiles_, path, bytes, kNewFilePermissions);
    } catch (const files::FileError& error) {
        throw platform::PlatformError(platform::Failure::General, error.what());
    }
}

// Only a snapshot of the text is taken on the interface thread, in the time of a pointer for
// each block of a plain text's lines; away from that thread the text is read out of it a piece
// at a time, never whole, each piece encoded and written, and the file flushed. A text whose
// encoding has no place for one of its characters leaves no file.
void frmMain::writeDocumentText(const std::string& path, text::TextForm& form) {
    const std::function<std::unique_ptr<text::TextPieces>()> pieces = document_.textInPieces();
    const std::optional<text::Unencodable> unencodable = writeTextAway(path, form, pieces);
    if (!unencodable) return;
    agreeToUtf8(*unencodable, form);
    // UTF-8 has a place for every character: the same snapshot is read again.
    writeTextAway(path, form, pieces);
}

std::optional<text::Unencodable> frmMain::writeTextAway(
    const std::string& path, const text::TextForm& form,
    const std::function<std::unique_ptr<text::TextPieces>()>& text) {
    // A copy of the text that is being saved would be of no use.
    doc().recoveryPause->stop();
    doc().recoveryLongest->stop();
    const WhileSet writing(saveWriting_);
    std::optional<text::Unencodable> unencodable;
    try {
        platform_.runWithProgress(kSavingText, [&](platform::WorkProgress& progress) {
            const std::unique_ptr<text::TextPieces> pieces = text();
            unencodable = writeTextFile(savingFiles_, path, *pieces, form, kNewFilePermissions,
                                        [&progress](std::uint64_t done, std::uint64_t total) {
                                            progress.advance(done, total);
                                        });
        });
    } catch (const files::FileError& error) {
        throw platform::PlatformError(platform::Failure::General, error.what());
    }
    return unencodable;
}

// A document of its own: the others stay open in their tabs, so nothing is offered for saving.
void frmMain::mnuFileNew_Click() {
    addDocument();
}

void frmMain::mnuFileOpen_Click() {
    try {
        if (!chooseFileToOpen()) return;
    } catch (const platform::PlatformError& error) {
        openFailed(error);
        return;
    }
    // The dialog's order; the last one opened is shown.
    const std::vector<std::string> chosen = cdbOpenFile.FileNames;
    for (const std::string& path : chosen) openInItsTab(path);
}

// Open's failure path: a missing file is silent.
void frmMain::openFailed(const platform::PlatformError& error) {
    if (error.failure() != platform::Failure::FileNotFound) showOpenFailure({});
}

// The open failure message, with what went wrong below it on a line of its own when known.
void frmMain::showOpenFailure(const std::string& reason) {
    platform_.msgBox(platform::withReason(kOpenFailure, reason), platform::MessageStyle::Critical,
                     dialogs::kFailureTitle);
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

// A document with a file is written there, as in every editor; a new one gets the save offer.
void frmMain::mnuFileSave_Click() {
    if (doc().path.empty() && doc().encrypted) {
        saveWithDialog();  // a note born encrypted: only where
    } else if (doc().path.empty()) {
        offerToSave();
    } else {
        saveInPlace();
    }
}

void frmMain::mnuFileRecent_Click(std::size_t place) {
    const std::vector<std::string> paths = recentFiles_.paths();
    if (place >= paths.size()) return;
    const std::string path = paths[place];
    std::error_code unknown;
    if (!std::filesystem::exists(path, unknown)) {
        platform_.msgBox("The file " + path + " is no longer there; it leaves the list.",
                         platform::MessageStyle::Information, kRecentFilesTitle);
        recentFiles_.remove(path);
        showRecentFiles();
        return;
    }
    openFile(path);
}

void frmMain::setModified(bool modified) {
    doc().modified = modified;
    showCaption();
}

void frmMain::showCaption() {
    window_->setCaption(documentCaption(doc().path, doc().modified, doc().encrypted));
    showTabs();
}

void frmMain::setDocumentForm(const text::TextForm& form) {
    doc().form = form;
    window_->setFormText(formPanelText(form));
}

void frmMain::rememberFile(const std::string& path) {
    recentFiles_.add(path, doc().encrypted);
    showRecentFiles();
}

void frmMain::showRecentFiles() {
    window_->setMenuList(kRecentFilesMenu, recentFiles_.captions(),
                         [this](std::size_t place) { mnuFileRecent_Click(place); });
}

void frmMain::mnuFileExit_Click() {
    if (!allWorkSettled()) return;
    endProgram();
}

bool frmMain::Form_Unload() {
    if (!allWorkSettled()) return false;
    // The session takes the carets from the document window first.
    endProgram();
    document_.Unload();
    return true;
}

void frmMain::endProgram() {
    keepSession(unsavedKept_);
    stopLocking();
    for (const std::unique_ptr<Document>& open : documents_) {
        if (unsavedKept_ && open->modified) {
            open->recovery.keepForNextStart();
        } else {
            open->recovery.discard();
        }
    }
    document_.clipboard().clearSecret();
    platform_.endProgram();
}

}  // namespace kestrelle::editor
