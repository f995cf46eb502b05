// SPDX-License-Identifier: MIT
#include "dialogs/frmProtect.h"

#include "dialogs/dialog_layout.h"
#include "engine/messages.h"

namespace kestrelle::dialogs {

namespace {

DialogDesign design() {
    const DialogLayout layout{
        .name = "frmProtect",
        .caption = "Protect a Text File",
        .height = 4980,
        .notePlace = {465, 195, 2910, 540},
        .note = "Ensure that your Password is unique.  Remember, capitilization is important...",
        .passwordFrame = "Password Selection",
        .passwordBox = "txtPassword",
        .continueFrame = "Continue with Encryption?",
        .yesLeft = 540,
        .noLeft = 2145,
        .progressTop = 4530,
    };
    return {
        .form = protectionDialogForm(layout),
        .fileDialog =
            {
                .FileName = "*.txt",
                .Filter = "Text Files (*.txt)|*.txt",
                .DefaultExt = ".txt",
                .DialogTitle = "Choose a Text File",
                .CancelError = true,
            },
        .passwordBox = layout.passwordBox,
        .passwordUse = engine::PasswordUse::Protecting,
        .completeText = engine::messages::kProtectionComplete,
        .completeTitle = "Protection Request",
        .failureText = engine::messages::kProtectFailure,
    };
}

}  // namespace

frmProtect::frmProtect(platform::Platform& platform, platform::MainWindow& main,
                       platform::Window& document, engine::Files& files)
    : ProtectionDialog(platform, main, document, files, design()) {}

engine::Result frmProtect::work(const std::string& path, std::string_view password,
                                engine::ProgressSink& progress) {
    return engine::protectFile(path, password, platform_.clock(), platform_.random(), progress,
                               files_);
}

}  // namespace kestrelle::dialogs
