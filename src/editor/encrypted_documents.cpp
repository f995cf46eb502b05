// SPDX-License-Identifier: MIT
// frmMain's Open and Save of encrypted (.age) files: the text is decrypted into the document
// and encrypted again from it, and never written to disk in the clear unless the user saves it
// as plain text on purpose.

#include <filesystem>
#include <utility>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "age/messages.h"
#include "age/secure_bytes.h"
#include "dialogs/plugin_windows.h"
#include "editor/file_dialogs.h"
#include "editor/frmMain.h"
#include "editor/main_window_design.h"
#include "files/bytes.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "platform/settings.h"
#include "secret_prompts/busy_key_derivation.h"
#include "secret_prompts/costly_passphrase_try.h"
#include "secret_prompts/identity_files.h"
#include "secret_prompts/passphrase_rules.h"
#include "secret_prompts/passphrase_strength_meter.h"
#include "secret_prompts/passphrase_suggestion.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::editor {

namespace {

using files::bytesOf;

constexpr const char* kOpenCaption = "Open an Encrypted File";
constexpr const char* kSaveCaption = "Save an Encrypted File";
constexpr const char* kConfirmPrompt = "Type it again:";
// Shown while the passphrase is turned into the key, away from the window's thread.
constexpr const char* kEncryptingText = "Encrypting the document...";
constexpr const char* kSavePlainQuestion =
    "This document is encrypted.  Save it as plain text, which anyone who opens the file can "
    "read?  The document is then no longer encrypted; its encrypted file stays as it was.";

// What a new file gets: as the other encrypted files written from the editor.
constexpr auto kNewFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

age::DecryptedText refused(const std::string& reason) {
    age::DecryptedText refusal;
    refusal.result = {age::Outcome::Failed, {}, reason};
    return refusal;
}

// Opens a file for age keys with the identity files named in the settings, asking the
// passphrase of an encrypted one.
age::DecryptedText decryptWithIdentities(platform::Platform& platform, const std::string& file,
                                         const std::string& path,
                                         secret_prompts::KeptIdentityPassphrases& kept) {
    if (secret_prompts::identityFiles(platform.settings()).empty()) {
        return refused(path +
                       " is encrypted for age keys, and no identity file is named in the "
                       "settings (" +
                       secret_prompts::kIdentityFilesKey + ")");
    }
    age::Identities identities;
    try {
        identities = secret_prompts::ownIdentities(platform, &kept);
    } catch (const age::KeyError& error) {
        return refused(error.what());
    }
    dialogs::WindowPluginKeys plugins(platform);
    return age::decryptBytes(bytesOf(file), path, identities, &plugins);
}

}  // namespace

// Asks for the passphrase of the age file `path` until it opens the file's bytes or the user gives
// up. A wrong one is said and asked again; a damaged file gets the open failure message with its
// reason.
std::optional<age::DecryptedText> frmMain::decryptWithPassphrase(const std::string& file,
                                                                 const std::string& path) {
    if (age::ageKindOf(bytesOf(file)) == age::AgeKind::Keys) {
        age::DecryptedText opened =
            decryptWithIdentities(platform_, file, path, identityPassphrases_);
        if (opened.result.outcome == age::Outcome::Completed) return opened;
        showOpenFailure(opened.result.reason);
        return std::nullopt;
    }
    const platform::PassphraseQuestion question{.caption = kOpenCaption,
                                                .prompt = secret_prompts::passphrasePrompt(path)};
    if (!secret_prompts::costlyTryAgreed(platform_, file)) return std::nullopt;
    for (;;) {
        std::optional<platform::TypedPassphrase> typed = platform_.askPassphrase(question);
        if (!typed) return std::nullopt;
        const age::WipedAtScopeEnd wiped(typed->passphrase);
        if (!secret_prompts::passphraseTyped(platform_, typed->passphrase)) continue;
        age::DecryptedText opened;
        platform_.runBusy(secret_prompts::kCheckingPassphraseText, [&] {
            opened = age::decryptBytes(bytesOf(file), path, typed->passphrase);
        });
        switch (opened.result.outcome) {
            case age::Outcome::Completed:
                return opened;
            case age::Outcome::WrongPassphrase:
                platform_.msgBox(age::messages::kPassphraseIncorrect,
                                 platform::MessageStyle::Critical,
                                 secret_prompts::kPassphraseErrorTitle);
                continue;
            case age::Outcome::Damaged:
            case age::Outcome::Truncated:
            case age::Outcome::Failed:
                showOpenFailure(opened.result.reason);
                return std::nullopt;
        }
    }
}

// An encrypted document is saved encrypted under a passphrase typed twice, whole or not at
// all; to a name chosen without ".age" only as plain text that the user asked for, and it is
// then a plain document, as Save As makes every document the file it wrote.
void frmMain::saveEncryptedDocument(const std::string& path, std::string_view bytes, SaveWay way) {
    if (way == SaveWay::ToChosenFile && age::decryptedPath(path).empty()) {
        if (platform_.msgBox(kSavePlainQuestion, platform::MessageStyle::QuestionYesNoDefaultNo,
                             kSaveTitle) != platform::Answer::Yes) {
            abandonSave("the document stays encrypted");
        }
        saveDocumentText(path, bytes);
        doc().key.reset();
        setDocumentEncrypted(false);
        return;
    }
    if (saveRecipients_) {
        saveEncryptedForRecipients(path, bytes);
        return;
    }
    // Saved again in place, or for age keys to the same recipients, the document keeps
    // its header and file key: nothing is asked. The payload gets a fresh nonce; a new file key
    // under the old passphrase stanza would reuse that stanza's zero nonce, so there is none.
    // A note born encrypted has its key before its first save, which asks only where.
    if (doc().key && (way == SaveWay::InPlace || doc().path.empty() ||
                      age::ageKindOf(doc().key->header.span()) == age::AgeKind::Keys)) {
        const age::Result written = age::writeAgeFileWithKey(bytesOf(bytes), *doc().key, path,
                                                             kNewFilePermissions, savingFiles_);
        if (written.outcome != age::Outcome::Completed)
            throw platform::PlatformError(platform::Failure::General, written.reason);
        return;
    }
    std::optional<platform::TypedPassphrase> typed =
        askNewPassphrase(kSaveCaption, secret_prompts::passphrasePrompt(path));
    if (!typed) abandonSave("the passphrase window was cancelled");
    const age::WipedAtScopeEnd wiped(typed->passphrase, typed->confirmation);
    age::EncryptedText encrypted;
    platform_.runBusy(kEncryptingText, [&] {
        encrypted = age::encryptKeepingKey(bytesOf(bytes), path, typed->passphrase, savingFiles_);
    });
    if (encrypted.result.outcome != age::Outcome::Completed) {
        throw platform::PlatformError(platform::Failure::General, encrypted.result.reason);
    }
    doc().key = std::move(encrypted.key);
}

std::optional<platform::TypedPassphrase> frmMain::askNewPassphrase(const std::string& caption,
                                                                   const std::string& prompt) {
    const platform::PassphraseQuestion question{
        .caption = caption,
        .prompt = prompt,
        .confirmPrompt = kConfirmPrompt,
        .rate = secret_prompts::ratePassphrase,
        .suggest = [this] { return secret_prompts::suggestPassphrase(platform_); }};
    std::optional<platform::TypedPassphrase> typed;
    do {
        typed = platform_.askPassphrase(question);
        if (!typed) return std::nullopt;
    } while (!secret_prompts::newPassphraseAccepted(platform_, *typed));
    return typed;
}

void frmMain::emptyDocument() {
    // What was copied of an encrypted document goes with it.
    if (doc().encrypted) document_.clipboard().clearSecret();
    endLock();
    document_.Clear();
    document_.showWhetherThereIsText();
    setDocumentEncrypted(false);
    doc().path.clear();
    setDocumentForm({});
    doc().richText = false;
    doc().key.reset();
    setModified(false);
    discardRecoveryCopy();
}

void frmMain::setDocumentEncrypted(bool encrypted) {
    doc().encrypted = encrypted;
    document_.RichTextBox1().setSecret(encrypted);
    followEncryptedDocuments();
    showCaption();
    showCommandStates();
}

}  // namespace kestrelle::editor
