// SPDX-License-Identifier: MIT
// frmMain's Save As: the save dialog offers the plain types beside the two encrypted ones, and
// the document is written as the type chosen says, and becomes that file.

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "age/age_files.h"
#include "age/key_files.h"
#include "editor/document_caption.h"
#include "editor/file_dialogs.h"
#include "editor/form_choices.h"
#include "editor/frmMain.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "secret_prompts/remembered_recipients.h"

namespace kestrelle::editor {

namespace {

std::string replaceQuestion(const std::string& path) {
    return documentName(path) + " exists. Replace it?";
}

}  // namespace

// Straight to the save dialog, which also offers the encoding and the line ends: the user has
// already said where the document goes, and in which type.
void frmMain::mnuFileSaveAs_Click() {
    cdbSaveFile.FileName =
        proposedSavePath(doc().path, platform_.documentsFolder(), doc().encrypted);
    cdbSaveFile.Flags = kSaveFileFlags;
    const std::optional<age::AgeKind> key = keyKind();
    const SaveAsKind own = !doc().encrypted            ? SaveAsKind::PlainText
                           : key == age::AgeKind::Keys ? SaveAsKind::Recipients
                                                       : SaveAsKind::Passphrase;
    offerSaveAsKinds(cdbSaveFile, own);
    cdbSaveFile.Choices = formChoices(doc().form);
    try {
        platform_.showSave(cdbSaveFile);
    } catch (const platform::PlatformError&) {
        return;  // the dialog was cancelled
    }
    const text::TextForm form = chosenForm(doc().form, cdbSaveFile.Choices);
    std::string path = cdbSaveFile.FileName;
    const SaveAsKind chosen = chosenSaveAsKind(cdbSaveFile);
    if (chosen != SaveAsKind::PlainText && !takesAgeName(path)) return;
    // The document's own kind is saved as every save of it is: a plain one as text (under a
    // ".age" name it asks to encrypt), an encrypted one under a new passphrase or for the same
    // recipients, and as plain text only after a question.
    if (chosen == own || chosen == SaveAsKind::PlainText) {
        saveTo(path, form, SaveWay::ToChosenFile);
    } else if (chosen == SaveAsKind::Passphrase) {
        saveAsWithPassphrase(path, form);
    } else {
        saveAsForRecipients(path, form);
    }
}

// An encrypted file is named as age names one, so that its later saves write it encrypted
// again without a question: a name typed without ".age" gets it, and a file of that name is
// replaced only when the user says so, as the save dialog asked for the name typed.
bool frmMain::takesAgeName(std::string& path) {
    if (!age::decryptedPath(path).empty()) return true;
    path = age::encryptedPath(path);
    std::error_code unknown;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, unknown))) return true;
    return platform_.msgBox(replaceQuestion(path), platform::MessageStyle::QuestionYesNoDefaultNo,
                            kSaveTitle) == platform::Answer::Yes;
}

// The passphrase question with its meter and Suggest. When the save does not happen, the
// document stays as it was: plain, or for recipients with its own key.
void frmMain::saveAsWithPassphrase(const std::string& path, const text::TextForm& form) {
    const bool wasEncrypted = doc().encrypted;
    std::optional<age::OpenedKey> recipientsKey;
    if (keyKind() == age::AgeKind::Keys) recipientsKey = std::exchange(doc().key, std::nullopt);
    setDocumentEncrypted(true);
    if (saveTo(path, form, SaveWay::ToChosenFile)) return;
    if (recipientsKey) doc().key = std::move(recipientsKey);
    setDocumentEncrypted(wasEncrypted);
}

// The recipients window, listing whom the chosen file (or else the document's own) was last
// encrypted for; its Save writes the file chosen already.
void frmMain::saveAsForRecipients(const std::string& path, const text::TextForm& form) {
    std::vector<std::string> lines =
        secret_prompts::rememberedRecipients(platform_.settings(), path);
    if (lines.empty() && !doc().path.empty()) {
        lines = secret_prompts::rememberedRecipients(platform_.settings(), doc().path);
    }
    const Document* saving = &doc();
    recipientsWindow().Show(
        lines,
        // A command, so that a lock due meanwhile waits for the save to write the whole text.
        [this, saving, path, form](const std::vector<age::Recipient>& chosen) {
            asCommand([&] {
                // The window stayed open: the document may have lost its tab meanwhile. (A lock
                // closes the window.)
                if (!showOpenDocument(saving)) return;
                const bool wasEncrypted = doc().encrypted;
                saveRecipients_ = chosen;
                setDocumentEncrypted(true);
                const bool saved = saveTo(path, form, SaveWay::ToChosenFile);
                saveRecipients_.reset();
                if (!saved) setDocumentEncrypted(wasEncrypted);
            });
        },
        dialogs::frmRecipients::Saving::WithoutDialog);
}

bool frmMain::showOpenDocument(const Document* document) {
    const auto found = std::find_if(
        documents_.begin(), documents_.end(),
        [document](const std::unique_ptr<Document>& open) { return open.get() == document; });
    if (found == documents_.end()) return false;
    activate(static_cast<std::size_t>(found - documents_.begin()));
    return true;
}

}  // namespace kestrelle::editor
