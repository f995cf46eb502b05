// SPDX-License-Identifier: MIT
#include "dialogs/frmProtect.h"

#include "dialogs/dialog_layout.h"
#include "engine/messages.h"
#include "engine/output_path.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::dialogs {

namespace {

// Describes the window that protects a text file and plugs the engine's protection into
// ProtectionDialog. design() lays out the form and gathers its texts once, at construction, and
// the base class keeps hold of the flow. The overrides supply what differs per dialog: which
// passwords pass, where the output goes, and the work itself.
DialogDesign design() {
    const DialogLayout layout{
        .name = "frmProtect",
        .caption = "Protect a Text File",
        .height = 4980,
        .notePlace = {465, 195, 2910, 540},
        .note = "Ensure that your Password is unique.  Remember, capitilization is important...",
        .passwordFrame = "Password Selection",
        .passwordBox = {"txtPassword"},
        .continueFrame = "Continue with Protection?",
        .yesLeft = 540,
        .noLeft = 2145,
        .progressTop = 4530,
    };
    // The form and the dialog both take the password box from the one layout, so the control made
    // and the control looked up cannot drift apart.
    return {
        .form = protectionDialogForm(layout),
        .fileDialog = textFileChoice(),
        .passwordBox = layout.passwordBox,
        .completeText = engine::messages::kProtectionComplete,
        .completeTitle = "Protection Request",
        .failureText = engine::messages::kProtectFailure,
        .wrongPasswordText = engine::messages::kPasswordIncorrect,
        .passwordErrorTitle = secret_prompts::kPasswordErrorTitle,
    };
}

}  // namespace

frmProtect::frmProtect(platform::Platform& platform, platform::MainWindow& main,
                       platform::Window& document, files::Files& files)
    : ProtectionDialog(platform, main, document, files, design()) {}

WorkResult frmProtect::work(const std::string& path, std::string_view password,
                            files::ProgressSink& progress, files::ExistingOutput existing) {
    // The platform's clock and random source go into protecting; unprotecting takes neither. What
    // happens to an output file already there follows from the caller's `existing`, passed on
    // unchanged.
    return toWorkResult(engine::protectFile(path, password, platform_.clock(), platform_.random(),
                                            progress, files_, existing));
}

std::optional<std::string> frmProtect::outputPathFor(const std::string& chosen) const {
    return engine::protectedPathFor(chosen);
}

// frmUNProtect asks the same function with the Unprotecting use, so a change to the rules there
// reaches both dialogs.
bool frmProtect::accepts(const std::string& typed) {
    return followsPasswordRules(engine::PasswordUse::Protecting, typed);
}

}  // namespace kestrelle::dialogs
