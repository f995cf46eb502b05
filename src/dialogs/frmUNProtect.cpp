// SPDX-License-Identifier: MIT
#include "dialogs/frmUNProtect.h"

#include "dialogs/dialog_layout.h"
#include "engine/messages.h"
#include "engine/output_path.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::dialogs {

namespace {

// Describes the window that turns a protected file back into text and plugs the engine's
// unprotecting into ProtectionDialog. The form, its texts and the file dialog are fixed at
// construction, and the base class drives the rest. The overrides settle the password check, the
// output path and the work, so this dialog and frmProtect differ in data and engine calls, not in
// flow.
DialogDesign design() {
    const DialogLayout layout{
        .name = "frmUNProtect",
        .caption = "UNProtect a Text File",
        .height = 4995,
        .notePlace = {465, 120, 2910, 630},
        .note =
            "Ensure that you enter the Password that was given to you by the other party.  "
            "Remember, capitilization is important...",
        .passwordFrame = "Password Entry",
        .passwordBox = {"txtGetPassword"},
        .continueFrame = "Continue with UNProtection?",
        .yesLeft = 525,
        .noLeft = 2175,
        .progressTop = 4515,
    };
    // The file dialog starts with the pattern "*.kst" as its name and filter, so protected files
    // are what it offers; cancelling it is reported as an error rather than as an empty name.
    return {
        .form = protectionDialogForm(layout),
        .fileDialog =
            {
                .FileName = "*.kst",
                .Filter = "Protected Files (*.kst)|*.kst",
                .DefaultExt = ".kst",
                .DialogTitle = "Choose a Protected File",
                .CancelError = true,
            },
        .passwordBox = layout.passwordBox,
        .completeText = engine::messages::kUNProtectionComplete,
        .completeTitle = "UNProtection Request",
        .failureText = engine::messages::kUNProtectFailure,
        .wrongPasswordText = engine::messages::kPasswordIncorrect,
        .passwordErrorTitle = secret_prompts::kPasswordErrorTitle,
        .cascade = 1,
    };
}

}  // namespace

frmUNProtect::frmUNProtect(platform::Platform& platform, platform::MainWindow& main,
                           platform::Window& document, files::Files& files)
    : ProtectionDialog(platform, main, document, files, design()) {}

WorkResult frmUNProtect::work(const std::string& path, std::string_view password,
                              files::ProgressSink& progress, files::ExistingOutput existing) {
    // The engine's result is translated into the dialog's own WorkResult; progress and the choice
    // about an existing output pass through untouched.
    return toWorkResult(engine::unprotectFile(path, password, progress, files_, existing));
}

std::optional<std::string> frmUNProtect::outputPathFor(const std::string& chosen) const {
    return engine::textPathFor(chosen);
}

// The Unprotecting use is named here so that the shared rules can treat a password received
// differently from one being chosen.
bool frmUNProtect::accepts(const std::string& typed) {
    return followsPasswordRules(engine::PasswordUse::Unprotecting, typed);
}

}  // namespace kestrelle::dialogs
