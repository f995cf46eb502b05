// SPDX-License-Identifier: MIT
// frmMain's recovery copies: the unsaved document written aside while the user types, and taken
// back at the next start after the program, the session or the machine died.

#include <filesystem>
#include <utility>

#include "editor/frmMain.h"
#include "editor/main_window_design.h"
#include "files/bytes.h"
#include "platform/message_box.h"
#include "text/decoded_document.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kDeleteQuestion = "Delete the unsaved text for good?";
// Its own title, not the main window's: a window manager tells the two apart by it.
constexpr const char* kRecoveryTitle = "Unsaved Text";

std::string recoverQuestion(const CopyNote& note) {
    const std::string name = note.path.empty()
                                 ? std::string("a new document")
                                 : std::filesystem::path(note.path).filename().string();
    return "Recover the unsaved text from " + name + "?";
}

}  // namespace

void frmMain::documentEdited() {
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

// The text is taken here, on the interface thread, and written on the copies' own thread.
void frmMain::takeRecoveryCopy() {
    doc().recoveryPause->stop();
    doc().recoveryLongest->stop();
    if (!doc().modified) return;
    std::optional<age::OpenedKey> key;
    if (doc().key) key = doc().key->copy();
    doc().recovery.write(
        document_.Text(),
        CopyNote{.path = doc().path, .form = doc().form, .encrypted = doc().encrypted},
        std::move(key));
}

void frmMain::discardRecoveryCopy() {
    doc().recoveryPause->stop();
    doc().recoveryLongest->stop();
    doc().recovery.discard();
}

bool frmMain::offerRecovery() {
    for (const FoundCopy& copy : doc().recovery.found()) {
        if (platform_.msgBox(recoverQuestion(copy.note), platform::MessageStyle::QuestionYesNo,
                             kRecoveryTitle) == platform::Answer::Yes) {
            if (recover(copy)) return true;
        } else if (platform_.msgBox(kDeleteQuestion, platform::MessageStyle::QuestionYesNo,
                                    kRecoveryTitle) == platform::Answer::Yes) {
            try {
                doc().recovery.remove(copy);
            } catch (const files::FileError& error) {
                showOpenFailure(error.what());
            }
        }
    }
    return false;
}

// Shows the copy as the unsaved document it was; an encrypted one once its passphrase is typed.
// A copy that does not open, or whose showing the user cancels, stays for the next start.
bool frmMain::recover(const FoundCopy& copy) {
    std::string text;
    std::optional<age::OpenedKey> key;
    try {
        text = doc().recovery.readText(copy);
    } catch (const files::FileError& error) {
        showOpenFailure(error.what());
        return false;
    }
    if (copy.note.encrypted) {
        std::optional<age::DecryptedText> opened = decryptWithPassphrase(text, copy.note.path);
        if (!opened) return false;
        text = std::move(opened->text);
        key = std::move(opened->key);
    }
    if (document_.RichTextBox1().showDocument(text::DecodedDocument::fromText(
            std::move(text), copy.note.form)) == platform::ShowOutcome::Cancelled) {
        document_.showWhetherThereIsText();
        return false;
    }
    document_.showWhetherThereIsText();
    setDocumentEncrypted(copy.note.encrypted);
    doc().path = copy.note.path;
    setDocumentForm(copy.note.form);
    doc().richText = false;
    doc().key = std::move(key);
    setModified(true);
    doc().recovery.adopt(copy);
    return true;
}

}  // namespace kestrelle::editor
