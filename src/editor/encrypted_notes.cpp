// SPDX-License-Identifier: MIT
// frmMain's notes that are private from the first keystroke: a new document encrypted before
// anything is typed, a plain one encrypted in place of its file, and a new passphrase for an
// encrypted one. None of them writes the text in the clear.

#include <filesystem>
#include <system_error>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/secure_bytes.h"
#include "editor/document_caption.h"
#include "editor/file_dialogs.h"
#include "editor/frmMain.h"
#include "files/bytes.h"
#include "platform/message_box.h"
#include "secret_prompts/remembered_recipients.h"

namespace kestrelle::editor {

namespace {

// Marks the active document encrypted, or gives it a new key, before its text is written, and
// leaves the writing to the save code. A new note and a changed passphrase have their key made
// here. A plain document that becomes encrypted has none yet, so its save has to obtain one. Keys
// go into the document by move, and a passphrase lives only as long as the scope that asked for
// it.
constexpr const char* kNewNoteTitle = "New Encrypted Note";
constexpr const char* kNewNoteQuestion =
    "Encrypt the new note with a passphrase, or for recipients (age keys, your own among them)?";
constexpr const char* kNewNotePrompt = "Passphrase for the new note:";
constexpr const char* kMakingKeyText = "Making the note's key...";
constexpr const char* kChangePassphraseTitle = "Change Passphrase";
constexpr const char* kNoFileYet =
    "Save the document first: Encrypt This Document encrypts its file.";
constexpr const char* kAlreadyEncrypted = "This document is encrypted already.";
constexpr const char* kEncryptTitle = "Encrypt This Document";
// Follows "Delete " and the file's name, hence the question mark first: "Delete notes.txt? Its
// text may still...".
constexpr const char* kDeleteOriginalQuestion =
    "? Its text may still be recoverable from the disk: on journaling file systems and on flash "
    "memory, deleting a file does not overwrite the blocks that held it.";

std::string encryptUnderAgeNameQuestion(const std::string& path) {
    return "Encrypt " + documentName(path) + " with a passphrase?";
}

}  // namespace

void frmMain::mnuFileNewEncrypted_Click() {
    // The values are places in the buttons list below, so both must keep the same order.
    enum Button : std::size_t { kPassphrase, kRecipients, kCancel };
    const platform::ChoiceQuestion question{.text = kNewNoteQuestion,
                                            .title = kNewNoteTitle,
                                            .buttons = {"Passphrase...", "Recipients...", "Cancel"},
                                            .defaultButton = kPassphrase,
                                            .safeButton = kCancel};
    switch (platform_.askChoice(question)) {
        case kPassphrase: {
            std::optional<platform::TypedPassphrase> typed =
                askNewPassphrase(kNewNoteTitle, kNewNotePrompt);
            if (!typed) return;
            // Declared after typed and so destroyed before it: the strings are wiped while they
            // still exist, on every way out of this block.
            const age::WipedAtScopeEnd wiped(typed->passphrase, typed->confirmation);
            age::EncryptedText made;
            platform_.runBusy(kMakingKeyText, [&] { made = age::newKey(typed->passphrase); });
            if (made.key) startEncryptedNote(std::move(*made.key));
            return;
        }
        case kRecipients:
            recipientsWindow().Show(
                secret_prompts::rememberedRecipients(platform_.settings(), {}),
                [this](const std::vector<age::Recipient>& chosen) {
                    // The choice comes back through a callback, so it runs as a command of its
                    // own: a lock that falls due meanwhile waits until it ends, and nothing
                    // happens while a Save is being written.
                    asCommand([&] {
                        age::EncryptedText made = age::newKey(chosen);
                        if (!made.key) {
                            platform_.msgBox(made.result.reason, platform::MessageStyle::Critical,
                                             kNewNoteTitle);
                            return;
                        }
                        startEncryptedNote(std::move(*made.key));
                    });
                },
                dialogs::frmRecipients::Saving::WithoutDialog);
            return;
        default:
            return;
    }
}

void frmMain::startEncryptedNote(age::OpenedKey key) {
    // An untouched document becomes the note itself; otherwise a new one is added, so that text
    // already open is never turned into the note.
    if (!activeIsUntouched()) addDocument();
    // The key goes in before the mark: setDocumentEncrypted refreshes the command states, which
    // read the key's kind through keyKind().
    doc().key = std::move(key);
    setDocumentEncrypted(true);
}

bool frmMain::encryptsUnderAgeName(const std::string& path) {
    // True lets the save go on. A plain document saved as "notes.txt" passes without a question;
    // saved as "notes.txt.age" it is asked about, and a No returns false.
    if (doc().encrypted || age::decryptedPath(path).empty()) return true;
    if (platform_.msgBox(encryptUnderAgeNameQuestion(path), platform::MessageStyle::QuestionYesNo,
                         kSaveTitle) != platform::Answer::Yes) {
        return false;
    }
    setDocumentEncrypted(true);
    return true;
}

void frmMain::mnuFileEncryptDocument_Click() {
    if (doc().encrypted) {
        platform_.msgBox(kAlreadyEncrypted, platform::MessageStyle::Information, kEncryptTitle);
        return;
    }
    if (doc().path.empty()) {
        platform_.msgBox(kNoFileYet, platform::MessageStyle::Information, kEncryptTitle);
        return;
    }
    const std::string original = doc().path;
    // The document takes on its encrypted state and name before the save, which goes by them. The
    // original path is kept to undo this and to name the plain file afterwards.
    setDocumentEncrypted(true);
    doc().path = age::encryptedPath(original);
    // The identity belongs to the plain file, not to the new path.
    doc().identity.reset();
    if (!saveWithDialog()) {
        // Without a completed save the document is plain again under its old name, with the
        // identity read anew from the file on disk.
        doc().path = original;
        doc().identity = files::identityOf(original);
        setDocumentEncrypted(false);
        return;
    }
    // Asked only once the encrypted file is written, so the plain file is never deleted while it
    // is the sole copy; No is the default answer.
    if (platform_.msgBox("Delete " + documentName(original) + kDeleteOriginalQuestion,
                         platform::MessageStyle::QuestionYesNoDefaultNo,
                         kEncryptTitle) == platform::Answer::Yes) {
        std::error_code failed;
        // remove also returns false, with no error set, when the file is already gone; only a real
        // error is reported.
        if (!std::filesystem::remove(original, failed) && failed) {
            platform_.msgBox(
                platform::withReason("The plain file " + original + " stays.", failed.message()),
                platform::MessageStyle::Critical, kEncryptTitle);
        }
    }
}

void frmMain::mnuFileChangePassphrase_Click() {
    // An empty kind differs from Passphrase too, so this also turns away plain and locked
    // documents, besides those encrypted for age keys.
    if (keyKind() != age::AgeKind::Passphrase) return;  // the entry is off then
    std::optional<platform::TypedPassphrase> typed =
        askNewPassphrase(kChangePassphraseTitle, kNewNotePrompt);
    if (!typed) return;
    const age::WipedAtScopeEnd wiped(typed->passphrase, typed->confirmation);
    age::EncryptedText made;
    platform_.runBusy(kMakingKeyText, [&] { made = age::newKey(typed->passphrase); });
    // Until here the document still has its old key, so a cancelled prompt or a failed key changes
    // nothing.
    if (!made.key) return;
    // A note without a file just holds the new key until its first save.
    doc().key = std::move(made.key);
    // Written at once under the new header: the old passphrase no longer opens the file.
    if (!doc().path.empty()) saveInPlace();
}

std::optional<age::AgeKind> frmMain::keyKind() const {
    // Being encrypted is not enough: a locked document has given up its key, and one being
    // encrypted for the first time has none before its save.
    if (!doc().encrypted || !doc().key) return std::nullopt;
    return age::ageKindOf(doc().key->header.span());
}

}  // namespace kestrelle::editor
