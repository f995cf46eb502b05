// SPDX-License-Identifier: MIT
// frmMain's reading of the file that Open chose: its bytes through the files, its kind, and the
// document the control shows.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "age/age_files.h"
#include "editor/file_dialogs.h"
#include "editor/frmMain.h"
#include "files/bytes.h"
#include "files/file_identity.h"
#include "files/whole_file.h"
#include "services/secret_text.h"
#include "text/binary_bytes.h"
#include "text/decoded_document.h"

namespace kestrelle::editor {

namespace {

// Said while a rich text too tall for the rich view shows as its plain text.
constexpr const char* kShownAsPlainText = "Shown as plain text: too long for rich text";
constexpr const char* kNotTextQuestion = " does not look like a text file. Open it anyway?";

}  // namespace

// What kind of file Open read is decided here: an age file by its first line, then a file that
// is not text (which opens only when the user says so, every byte of it kept), rich or plain
// text by what the decrypted or read bytes hold.
bool frmMain::readChosenFile() {
    std::optional<std::string> read = readChosenBytes();
    if (!read) return false;
    std::string content = std::move(*read);
    const bool encrypted = age::looksLikeAgeFile(files::bytesOf(content));
    std::optional<age::OpenedKey> key;
    services::SecretText decrypted;
    if (encrypted) {
        std::optional<age::DecryptedText> opened =
            decryptWithPassphrase(content, cdbOpenFile.FileName);
        if (!opened) return false;
        decrypted = std::move(opened->text);
        key = std::move(opened->key);
        std::string().swap(content);  // the file's own bytes are no longer needed
    }
    const std::string_view bytes = encrypted ? std::string_view(decrypted) : content;
    const bool binary = text::looksBinary(bytes);
    if (binary &&
        platform_.msgBox(
            std::filesystem::path(cdbOpenFile.FileName).filename().string() + kNotTextQuestion,
            platform::MessageStyle::QuestionYesNoDefaultNo, kOpenTitle) != platform::Answer::Yes) {
        return false;
    }
    platform::ShowOutcome shown = platform::ShowOutcome::Shown;
    try {
        const auto decoded = binary ? text::DecodedDocument::fromBytesKeptEveryOne(bytes)
                             : encrypted
                                 ? text::DecodedDocument::fromSecretBytes(std::move(decrypted))
                                 : text::DecodedDocument::fromBytes(std::move(content));
        shown = document_.RichTextBox1().showDocument(decoded);
        if (shown == platform::ShowOutcome::Cancelled) {
            // Nothing was opened: the user has a new document, as after New.
            emptyDocument();
            return false;
        }
        setDocumentForm(decoded.form());
        doc().richText = decoded.isRichText();
    } catch (const std::exception& error) {
        // A document that cannot be read (or is too large for memory) is refused, and the
        // control keeps what it showed.
        showOpenFailure(error.what());
        return false;
    }
    endLock();
    searchedTextChanged();
    document_.showWhetherThereIsText();
    document_.showUndoState();
    document_.showCaretPlace();
    setDocumentEncrypted(encrypted);
    doc().path = cdbOpenFile.FileName;
    doc().identity = files::identityOf(doc().path);
    watchFileOf(doc());
    showDiskNotice();
    rememberFile(doc().path);
    doc().key = std::move(key);
    followEncryptedDocuments();
    // What the copy kept is either saved or given up by now; what was unsaved before went with
    // the save offer.
    setModified(false);
    discardRecoveryCopy();
    if (shown == platform::ShowOutcome::ShownAsPlainText) window_->setStatusText(kShownAsPlainText);
    return true;
}

// None when the file cannot be read: a missing file silently, as the open dialog may offer a
// name that is gone; anything else with the open failure message and the reason.
std::optional<std::string> frmMain::readChosenBytes() {
    try {
        return files::readWholeFile(files_, cdbOpenFile.FileName);
    } catch (const files::MissingFile&) {
        return std::nullopt;
    } catch (const files::FileError& error) {
        showOpenFailure(error.what());
        return std::nullopt;
    }
}

}  // namespace kestrelle::editor
