// SPDX-License-Identifier: MIT
#include "dialogs/frmDecrypt.h"

#include "age/age_files.h"
#include "age/messages.h"
#include "dialogs/dialog_layout.h"
#include "dialogs/encryption_outcome.h"
#include "dialogs/file_filters.h"
#include "secret_prompts/busy_key_derivation.h"
#include "secret_prompts/costly_passphrase_try.h"
#include "secret_prompts/passphrase_rules.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::dialogs {

namespace {

// Fits the shared protection dialog to decrypting a file with a passphrase. The layout and texts
// built here go to the base class at construction. After that the work is split: accepts() judges
// the typed passphrase and the chosen file, outputPathFor() derives where the text goes, and
// work() has age decrypt the file and turns the answer into a WorkResult. Messages, files and
// windows go through the platform_ and files_ that the base class was given.
DialogDesign design() {
    const DialogLayout layout{
        .name = "frmDecrypt",
        .caption = "Decrypt a File",
        .height = 4995,
        .notePlace = {465, 120, 2910, 1035},
        .note =
            "Enter the Passphrase that the file was encrypted with.  The text is written next "
            "to it as a plain file, which keeps nothing from anyone who finds it.",
        .passwordFrame = "Passphrase Entry",
        .passwordLabel = "Passphrase:",
        .passwordBox = {"txtGetPassphrase"},
        .passwordMaxLength = 0,
        .continueFrame = "Continue with Decryption?",
        .yesLeft = 525,
        .noLeft = 2175,
        .progressTop = 4515,
        .lowered = 495,
        .showToggle = true,
    };
    return {
        .form = protectionDialogForm(layout),
        .fileDialog =
            {
                .FileName = "*.age",
                .Filter = kEncryptedFilesFilter,
                .DefaultExt = ".age",
                .DialogTitle = "Choose an Encrypted File",
                .CancelError = true,
            },
        .passwordBox = layout.passwordBox,
        .completeText = age::messages::kDecryptionComplete,
        .completeTitle = "Decryption Request",
        .failureText = age::messages::kDecryptFailure,
        .wrongPasswordText = age::messages::kPassphraseIncorrect,
        .passwordErrorTitle = secret_prompts::kPassphraseErrorTitle,
        .cascade = 3,
        .enterPressesYes = true,
    };
}

}  // namespace

frmDecrypt::frmDecrypt(platform::Platform& platform, platform::MainWindow& main,
                       platform::Window& document, files::Files& files)
    : ProtectionDialog(platform, main, document, files, design()) {}

bool frmDecrypt::accepts(const std::string& typed) {
    // The order matters: && stops at the first refusal, so the start of the chosen file is read
    // only once the passphrase itself has passed.
    return secret_prompts::passphraseTyped(platform_, typed) &&
           secret_prompts::costlyTryAgreed(platform_, secret_prompts::fileStart(chosenFile()));
}

WorkResult frmDecrypt::work(const std::string& path, std::string_view password,
                            files::ProgressSink& progress, files::ExistingOutput existing) {
    // The empty braces leave age's options at their defaults, with no plugins given. `existing` is
    // handed on as it came, so the choice about an output file already there is not made here.
    return toWorkResult(age::decryptFile(
        path, password, progress, files_, {},
        secret_prompts::underBusyWindow(platform_, secret_prompts::kCheckingPassphraseText),
        existing));
}

std::optional<std::string> frmDecrypt::outputPathFor(const std::string& chosen) const {
    std::string output = age::decryptedPath(chosen);
    // An empty string is how decryptedPath says that it has no name to give; callers of this
    // method get nullopt for that instead.
    if (output.empty()) return std::nullopt;
    return output;
}

}  // namespace kestrelle::dialogs
