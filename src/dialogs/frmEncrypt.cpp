// SPDX-License-Identifier: MIT
#include "dialogs/frmEncrypt.h"

#include "age/age_files.h"
#include "age/messages.h"
#include "dialogs/busy_key_derivation.h"
#include "dialogs/dialog_layout.h"
#include "dialogs/encryption_outcome.h"
#include "dialogs/passphrase_rules.h"
#include "dialogs/passphrase_strength_meter.h"
#include "dialogs/passphrase_suggestion.h"
#include "dialogs/password_texts.h"

namespace kestrelle::dialogs {

namespace {

constexpr platform::ControlName<platform::TextBox> kPassphraseBox{"txtPassphrase"};
constexpr platform::ControlName<platform::TextBox> kConfirmBox{"txtConfirmPassphrase"};

DialogDesign design() {
    const DialogLayout layout{
        .name = "frmEncrypt",
        .caption = "Encrypt a Text File",
        .height = 4980,
        .notePlace = {465, 195, 2910, 1035},
        .note =
            "Only someone with the Passphrase can read an .age file, here or with the "
            "standard age tool; a .kst file stops a casual reader only.  A lost Passphrase "
            "cannot be recovered.",
        .passwordFrame = "Passphrase Selection",
        .passwordLabel = "Passphrase:",
        .passwordBox = kPassphraseBox,
        .passwordMaxLength = 0,
        .confirmLabel = "Type it again:",
        .confirmBox = kConfirmBox,
        .ratesPassphrase = true,
        .continueFrame = "Continue with Encryption?",
        .yesLeft = 540,
        .noLeft = 2145,
        .progressTop = 4530,
        .lowered = 495,
    };
    return {
        .form = protectionDialogForm(layout),
        .fileDialog = textFileChoice(),
        .passwordBox = layout.passwordBox,
        .completeText = age::messages::kEncryptionComplete,
        .completeTitle = "Encryption Request",
        .failureText = age::messages::kEncryptFailure,
        .wrongPasswordText = age::messages::kPassphraseIncorrect,
        .passwordErrorTitle = kPassphraseErrorTitle,
        .cascade = 2,
    };
}

}  // namespace

frmEncrypt::frmEncrypt(platform::Platform& platform, platform::MainWindow& main,
                       platform::Window& document, files::Files& files)
    : ProtectionDialog(platform, main, document, files, design()) {}

void frmEncrypt::bind(platform::ControlSpec& control) {
    if (control.name == kPassphraseBox.name) control.change = [this] { txtPassphrase_Change(); };
    if (control.name == kSuggestButton) control.click = [this] { cmdSuggest_Click(); };
}

void frmEncrypt::txtPassphrase_Change() {
    showStrength(window().control(kPassphraseBox).text(), window().control(kStrengthBar),
                 window().control(kStrengthLabel));
}

// Both boxes take the suggestion, which the user has just seen written out.
void frmEncrypt::cmdSuggest_Click() {
    const std::string passphrase = suggestPassphrase(platform_);
    window().control(kPassphraseBox).setText(passphrase);
    window().control(kConfirmBox).setText(passphrase);
    txtPassphrase_Change();
}

bool frmEncrypt::accepts(const std::string& typed) {
    return newPassphraseAccepted(platform_, {typed, window().control(kConfirmBox).text()});
}

WorkResult frmEncrypt::work(const std::string& path, std::string_view password,
                            files::ProgressSink& progress) {
    return toWorkResult(age::encryptFile(path, password, progress, files_, {},
                                         underBusyWindow(platform_, kEncryptingFileText)));
}

}  // namespace kestrelle::dialogs
