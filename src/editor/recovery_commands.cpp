// SPDX-License-Identifier: MIT
// frmMain's recovery copies: the unsaved document written aside while the user types, and taken
// back at the next start after the program, the session or the machine died.

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "editor/frmMain.h"
#include "editor/main_window_design.h"
#include "files/bytes.h"
#include "services/secret_text.h"
#include "text/decoded_document.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kNotKept = "Unsaved text is not being kept: ";

}  // namespace

void frmMain::documentEdited() {
    if (saveWriting_) editedWhileSaving_ = true;
    const bool modified =
        document_.RichTextBox1().isModified() && (!doc().path.empty() || !document_.isBlank());
    if (modified != doc().modified) setModified(modified);
    if (!modified) {
        discardRecoveryCopy();  // back at the saved text: nothing to keep
        return;
    }
    doc().recoveryPause->start(kRecoveryPauseMs);
    if (!doc().recoveryLongest->running()) doc().recoveryLongest->start(kRecoveryLongestMs);
}

// A snapshot of the text is taken here, on the interface thread; the copies' own thread makes the
// text of it and writes it.
void frmMain::takeRecoveryCopy() {
    doc().recoveryPause->stop();
    doc().recoveryLongest->stop();
    if (!doc().modified) return;
    std::optional<age::OpenedKey> key;
    if (doc().key) key = doc().key->copy();
    doc().recovery.write(
        document_.textSnapshot(),
        CopyNote{.path = doc().path, .form = doc().form, .encrypted = doc().encrypted},
        std::move(key));
}

void frmMain::discardRecoveryCopy() {
    doc().recoveryPause->stop();
    doc().recoveryLongest->stop();
    doc().recovery.discard();
    showWhetherTextIsKept();
}

void frmMain::settleRecovery() {
    doc().recovery.settle();
    showWhetherTextIsKept();
}

// Said at once and for as long as it holds: the user must not type believing the text is kept.
void frmMain::showWhetherTextIsKept(const std::string& refusal) {
    if (!window_) return;
    std::string why = refusal;
    for (const auto& document : documents_) {
        if (!why.empty()) break;
        why = document->recovery.failure().value_or(std::string());
    }
    window_->setWarningText(why.empty() ? std::string() : kNotKept + why);
}

// SIGTERM, SIGHUP or SIGINT: the session ends, the terminal closed, or Ctrl+C. As Vim preserves
// its files, every document's unsaved text goes to its recovery copy (an encrypted one's
// encrypted), and the program ends without a question; the next start offers the copies. The
// documents out of sight took their copies as they went; a locked one took its own at the lock.
void frmMain::keepUnsavedTextAndEnd() {
    stopLocking();
    if (!doc().lockedText) takeRecoveryCopy();
    for (const auto& document : documents_) document->recovery.keepForNextStart();
    // The session too, so that a logout gives everything back at the next start.
    keepSession(true);
    document_.clipboard().clearSecret();
    platform_.endProgram();
}

bool frmMain::offerRecovery() {
    std::vector<FoundCopy> copies;
    try {
        copies = std::exchange(endedCopies(), {});
    } catch (const files::FileError& error) {
        // A folder that is not the user's own: nothing in it is offered, nor kept.
        showWhetherTextIsKept(reasonOf(error));
        return false;
    }
    if (copies.empty()) return false;
    if (!recoveryOffer_) {
        recoveryOffer_ =
            std::make_unique<frmRecovery>(platform_, *window_, document_.window(), recoveryFolder_,
                                          [this](const FoundCopy& copy) { return recover(copy); });
    }
    recoveryOffer_->Show(std::move(copies));
    return true;
}

// Shows the copy as the unsaved document it was; an encrypted one once its passphrase is typed.
// A copy that does not open, or whose showing the user cancels, stays for the next start.
// A copy comes back in a document of its own, beside the others.
bool frmMain::recover(const FoundCopy& copy) {
    const CopyNote& note = *copy.note;
    std::string text;
    services::SecretText decrypted;
    std::optional<age::OpenedKey> key;
    try {
        text = recoveryFolder_.readText(copy);
    } catch (const files::FileError& error) {
        showOpenFailure(error.what());
        return false;
    } catch (const std::bad_alloc&) {
        showOpenFailure("the unsaved text is too large for memory");
        return false;
    }
    if (note.encrypted) {
        std::optional<age::DecryptedText> opened = decryptWithPassphrase(text, note.path);
        if (!opened) return false;
        decrypted = std::move(opened->text);
        key = std::move(opened->key);
    }
    const std::size_t before = active_;
    const bool ownTab = !activeIsUntouched();
    if (ownTab) addDocument();
    if (document_.RichTextBox1().showDocument(
            note.encrypted ? text::DecodedDocument::fromSecretText(std::move(decrypted), note.form)
                           : text::DecodedDocument::fromText(std::move(text), note.form)) ==
        platform::ShowOutcome::Cancelled) {
        if (ownTab) {
            closeActiveDocument();
            activate(std::min(before, documents_.size() - 1));
        }
        document_.showWhetherThereIsText();
        return false;
    }
    document_.showWhetherThereIsText();
    searchedTextChanged();
    setDocumentEncrypted(note.encrypted);
    doc().path = note.path;
    setDocumentForm(note.form);
    doc().richText = false;
    doc().key = std::move(key);
    setModified(true);
    doc().recovery.adopt(copy);
    return true;
}

}  // namespace kestrelle::editor
