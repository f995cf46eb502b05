// SPDX-License-Identifier: MIT
#include "dialogs/frmEncrypt.h"

#include <filesystem>
#include <sstream>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/messages.h"
#include "dialogs/dialog_layout.h"
#include "dialogs/encryption_outcome.h"
#include "dialogs/file_filters.h"
#include "dialogs/plugin_windows.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "secret_prompts/busy_key_derivation.h"
#include "secret_prompts/key_file_reading.h"
#include "secret_prompts/passphrase_rules.h"
#include "secret_prompts/passphrase_strength_meter.h"
#include "secret_prompts/passphrase_suggestion.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::dialogs {

namespace {

// Fits the shared protection dialog to encrypting, either under a passphrase typed twice or for a
// set of recipients. bind() attaches the handlers that drive the strength display, the suggestion
// and the choice of a recipients file. accepts() then gathers the recipients from the box and the
// file, refuses a mixture with a passphrase, and leaves the result in recipients_. work() reads
// that member to pick its branch, so it relies on accepts() having run for the same attempt: an
// empty recipients_ means the passphrase is used.
constexpr platform::ControlName<platform::TextBox> kPassphraseBox{"txtPassphrase"};
constexpr platform::ControlName<platform::TextBox> kConfirmBox{"txtConfirmPassphrase"};
constexpr const char* kRecipientsTitle = "Recipients Error";
constexpr const char* kRecipientsRefused = "The Recipients cannot be used.";
// The format has no file for a passphrase and keys at once.
constexpr const char* kNotBoth = "Encrypt either with a Passphrase or for Recipients, not both.";

DialogDesign design() {
    const DialogLayout layout{
        .name = "frmEncrypt",
        .caption = "Encrypt a Text File",
        .height = 4980,
        .notePlace = {465, 195, 2910, 1035},
        .note =
            "Only the Passphrase or a Recipient's key opens an .age file, here or with the "
            "standard age tool; a .kst file stops a casual reader only.  A lost Passphrase "
            "cannot be recovered.",
        .passwordFrame = "Passphrase Selection",
        .passwordLabel = "Passphrase:",
        .passwordBox = kPassphraseBox,
        .passwordMaxLength = 0,
        .confirmLabel = "Type it again:",
        .confirmBox = kConfirmBox,
        .ratesPassphrase = true,
        .offersRecipients = true,
        .continueFrame = "Continue with Encryption?",
        .yesLeft = 540,
        .noLeft = 2145,
        .progressTop = 4530,
        .lowered = 495,
        .showToggle = true,
    };
    // The box name is taken from the layout, so the control that the form builds and the one that
    // the dialog reads as the password cannot drift apart.
    return {
        .form = protectionDialogForm(layout),
        .fileDialog = textFileChoice(),
        .passwordBox = layout.passwordBox,
        .completeText = age::messages::kEncryptionComplete,
        .completeTitle = "Encryption Request",
        .failureText = age::messages::kEncryptFailure,
        .wrongPasswordText = age::messages::kPassphraseIncorrect,
        .passwordErrorTitle = secret_prompts::kPassphraseErrorTitle,
        .cascade = 2,
        .enterPressesYes = true,
    };
}

}  // namespace

// design() is a free function because the base class needs its result before this class's own
// members exist.
frmEncrypt::frmEncrypt(platform::Platform& platform, platform::MainWindow& main,
                       platform::Window& document, files::Files& files)
    : ProtectionDialog(platform, main, document, files, design()) {}

// Controls are recognised by name, and one with a name not tested here passes through unchanged.
// The handlers hold `this`, so they must not be called once the form object is gone.
void frmEncrypt::bind(platform::ControlSpec& control) {
    if (control.name == kPassphraseBox.name) control.change = [this] { txtPassphrase_Change(); };
    if (control.name == kSuggestButton) control.click = [this] { cmdSuggest_Click(); };
    if (control.name == kRecipientsFileButton) {
        control.click = [this] { cmdRecipientsFile_Click(); };
        // Each load starts without a recipients file, as its window shows none.
        recipientsFile_.clear();
    }
}

// The label beside the button shows the file's name; the file is read when Yes is clicked.
void frmEncrypt::cmdRecipientsFile_Click() {
    platform::CommonDialog dialog{
        .Flags = {platform::DialogFlag::FileMustExist, platform::DialogFlag::HideReadOnly},
        .Filter = kKeyFilesFilter,
        .DialogTitle = "Choose a Recipients File",
        .CancelError = true,
    };
    // CancelError makes Cancel arrive as a PlatformError, so the catch below is the ordinary way
    // out of the dialog. Any other PlatformError from showOpen ends the same way, without a
    // message.
    try {
        platform_.showOpen(dialog);
    } catch (const platform::PlatformError&) {
        // Cancel is how a file chosen before is given up: the Passphrase may be used again.
        recipientsFile_.clear();
        window().control(kRecipientsFileLabel).setText({});
        return;
    }
    // The full path is kept for reading, while the label gets the last part only:
    // /home/me/friends.txt shows as friends.txt.
    recipientsFile_ = dialog.FileName;
    window()
        .control(kRecipientsFileLabel)
        .setText(std::filesystem::path(recipientsFile_).filename().string());
}

// Collects the box's recipients first and the file's after them, into one list. Nothing given in
// either place yields an empty list, which accepts() takes to mean a passphrase; a refused
// recipient leaves by exception, so a partial list is never returned.
std::vector<age::Recipient> frmEncrypt::givenRecipients() {
    std::vector<age::Recipient> recipients;
    std::istringstream typed(window().control(kRecipientsBox).text());
    std::size_t number = 0;
    for (std::string piece; std::getline(typed, piece, ',');) {
        // age takes the spaces around a recipient off; a piece of spaces alone is none.
        if (piece.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        // Only pieces with content are counted, so the number matches what the user sees as a
        // recipient. With "A, ,B" the middle piece is skipped, and an error in B is reported as
        // recipient 2.
        ++number;
        try {
            recipients.push_back(age::parseRecipient(piece));
        } catch (const age::KeyError& error) {
            // The parser knows only the one piece, so the error is thrown again with its place in
            // front, which tells a fault in the box from one in the file.
            throw age::KeyError("the Recipients box, recipient " + std::to_string(number) + ": " +
                                error.what());
        }
    }
    if (!recipientsFile_.empty()) {
        for (age::Recipient& recipient :
             secret_prompts::recipientsFileOf(platform_, recipientsFile_))
            recipients.push_back(std::move(recipient));
    }
    // This has to wait until both sources are in the list: a classical key in the box and a
    // post-quantum one in the file are each fine alone and refused together.
    if (age::mixesPostQuantumAndClassical(recipients))
        throw age::KeyError(std::string(age::kMixedRecipientsRefusal));
    return recipients;
}

// Rates the first box only; whether the second box matches plays no part in the strength shown.
void frmEncrypt::txtPassphrase_Change() {
    secret_prompts::showStrength(window().control(kPassphraseBox).text(),
                                 window().control(kStrengthBar), window().control(kStrengthLabel));
}

// Both boxes take the suggestion, which the user has just seen written out.
void frmEncrypt::cmdSuggest_Click() {
    const std::string passphrase = secret_prompts::suggestPassphrase(platform_);
    window().control(kPassphraseBox).setText(passphrase);
    window().control(kConfirmBox).setText(passphrase);
    // The strength display is refreshed by a direct call, so it does not depend on setText raising
    // the change handler.
    txtPassphrase_Change();
}

// Decides between the two ways to encrypt and stores the decision in recipients_. Each path that
// refuses because of the recipients empties that member first, so keys from a refused attempt are
// not left for work().
bool frmEncrypt::accepts(const std::string& typed) {
    const std::string confirmation = window().control(kConfirmBox).text();
    try {
        recipients_ = givenRecipients();
    } catch (const age::KeyError& error) {
        // When givenRecipients() throws, the assignment above does not happen and recipients_
        // still holds what an earlier attempt put there.
        recipients_.clear();
        platform_.msgBox(platform::withReason(kRecipientsRefused, error.what()),
                         platform::MessageStyle::Exclamation, kRecipientsTitle);
        return false;
    }
    // With no recipients the passphrase rules decide, and they get both boxes so that the two
    // entries can be compared.
    if (recipients_.empty())
        return secret_prompts::newPassphraseAccepted(platform_, {typed, confirmation});
    // Text in either box counts, even in the confirmation alone: the user may believe that a
    // passphrase protects the file too.
    if (!typed.empty() || !confirmation.empty()) {
        recipients_.clear();
        platform_.msgBox(kNotBoth, platform::MessageStyle::Exclamation, kRecipientsTitle);
        return false;
    }
    return true;
}

WorkResult frmEncrypt::work(const std::string& path, std::string_view password,
                            files::ProgressSink& progress, files::ExistingOutput existing) {
    if (!recipients_.empty()) {
        // age gets a pointer to this object, so it has to live until encryptFile returns; being
        // local to the block ensures that. The password argument is not used on this branch.
        WindowPluginKeys plugins(platform_);
        return toWorkResult(
            age::encryptFile(path, recipients_, progress, files_, {.plugins = &plugins}, existing));
    }
    // Only this branch hands age the busy window, which goes with deriving a key from a
    // passphrase.
    return toWorkResult(age::encryptFile(
        path, password, progress, files_, {},
        secret_prompts::underBusyWindow(platform_, secret_prompts::kEncryptingFileText), existing));
}

std::optional<std::string> frmEncrypt::outputPathFor(const std::string& chosen) const {
    return age::encryptedPath(chosen);
}

}  // namespace kestrelle::dialogs
