// SPDX-License-Identifier: MIT
// frmMain's commands for age keys: the Keys window, and saving the document encrypted for the
// recipients chosen in the recipients window.

#include "age/age_files.h"
#include "age/key_files.h"
#include "dialogs/plugin_windows.h"
#include "editor/file_dialogs.h"
#include "editor/frmMain.h"
#include "files/bytes.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "secret_prompts/remembered_recipients.h"

namespace kestrelle::editor {

namespace {

constexpr const char* kChangeRecipientsTitle = "Change Recipients";

// The name a document is encrypted under: its own when it ends in ".age", else with ".age".
std::string ageNameOf(const std::string& path) {
    return age::decryptedPath(path).empty() ? age::encryptedPath(path) : path;
}

}  // namespace

void frmMain::mnuFileKeys_Click() {
    if (!keys_) keys_ = std::make_unique<dialogs::frmKeys>(platform_, *window_, document_.window());
    keys_->Show();
}

// The recipients remembered for the file the document would be saved to encrypted.
dialogs::frmRecipients& frmMain::recipientsWindow() {
    if (!recipients_) {
        recipients_ =
            std::make_unique<dialogs::frmRecipients>(platform_, *window_, document_.window());
    }
    return *recipients_;
}

void frmMain::mnuFileEncryptForRecipients_Click() {
    const std::string target = ageNameOf(proposedSavePath(doc().path, platform_.documentsFolder()));
    recipientsWindow().Show(
        secret_prompts::rememberedRecipients(platform_.settings(), target),
        // A command, so that a lock due meanwhile waits for the save to write the whole text.
        [this](const std::vector<age::Recipient>& chosen) {
            asCommand([&] { saveForRecipients(chosen); });
        });
}

// The save dialog, offering the ".age" name; once saved, the document is encrypted for these
// recipients, and a cancelled or failed save leaves it as it was.
void frmMain::saveForRecipients(const std::vector<age::Recipient>& recipients) {
    const bool wasEncrypted = doc().encrypted;
    const std::string wasPath = doc().path;
    doc().path = ageNameOf(proposedSavePath(doc().path, platform_.documentsFolder()));
    saveRecipients_ = recipients;
    setDocumentEncrypted(true);
    const bool saved = saveWithDialog();
    saveRecipients_.reset();
    if (!saved) {
        doc().path = wasPath;
        setDocumentEncrypted(wasEncrypted);
    }
}

void frmMain::mnuFileChangeRecipients_Click() {
    if (keyKind() != age::AgeKind::Keys) return;  // the entry is off then
    const Document* changing = &doc();
    recipientsWindow().Show(
        secret_prompts::rememberedRecipients(platform_.settings(), doc().path),
        [this, changing](const std::vector<age::Recipient>& chosen) {
            asCommand([&] {
                // The window stayed open: the document may have lost its tab meanwhile.
                if (showOpenDocument(changing)) changeRecipients(chosen);
            });
        },
        dialogs::frmRecipients::Saving::WithoutDialog);
}

// The file is written again at once for the recipients alone; a note not saved yet takes the
// new key for its first save.
void frmMain::changeRecipients(const std::vector<age::Recipient>& recipients) {
    if (!doc().path.empty()) {
        saveRecipients_ = recipients;
        saveInPlace();
        saveRecipients_.reset();
        return;
    }
    age::EncryptedText made = age::newKey(recipients);
    if (!made.key) {
        platform_.msgBox(made.result.reason, platform::MessageStyle::Critical,
                         kChangeRecipientsTitle);
        return;
    }
    doc().key = std::move(made.key);
}

// A fresh file key for the recipients, kept for the next saves and the recovery copies; the
// list is remembered under the file's name for the next time.
void frmMain::saveEncryptedForRecipients(const std::string& path, std::string_view bytes) {
    dialogs::WindowPluginKeys plugins(platform_);
    age::EncryptedText encrypted = age::encryptKeepingKey(
        files::bytesOf(bytes), path, *saveRecipients_, savingFiles_, {.plugins = &plugins});
    if (encrypted.result.outcome != age::Outcome::Completed)
        throw platform::PlatformError(platform::Failure::General, encrypted.result.reason);
    doc().key = std::move(encrypted.key);
    secret_prompts::rememberRecipients(platform_.settings(), path, *saveRecipients_);
}

}  // namespace kestrelle::editor
