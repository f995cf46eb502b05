#include "dialogs/frmUNProtect.h"

namespace kestrelle::dialogs {

namespace {

using platform::ControlKind;
constexpr std::uint32_t kBlue = 0x0000FF;

DialogDesign design() {
    return {
        .form =
            {
                .name = "frmUNProtect",
                .caption = "UNProtect a Text File",
                .size = {3975, 4995},
                .border = platform::BorderStyle::FixedSingle,
                .minButton = false,
                .maxButton = false,
                .showInTaskbar = false,
                .controls =
                    {
                        {.kind = ControlKind::Label,
                         .name = "lblNote",
                         .place = {465, 120, 2910, 630},
                         .text = "Ensure that you enter the Password that was given to you by "
                                 "the other party.  Remember, capitilization is important...",
                         .centred = true},
                        {.kind = ControlKind::Frame,
                         .name = "fraPassword",
                         .place = {450, 870, 2910, 405},
                         .text = "Password Entry",
                         .foreColour = kBlue},
                        {.kind = ControlKind::Label,
                         .name = "lblPassword",
                         .place = {450, 1695, 1380, 315},
                         .text = "Enter a Password:"},
                        {.kind = ControlKind::TextBox,
                         .name = "txtGetPassword",
                         .place = {1890, 1635, 1485, 300},
                         .passwordChar = "*",
                         .maxLength = 12},
                        {.kind = ControlKind::Frame,
                         .name = "farContinue",
                         .place = {495, 2415, 2910, 405},
                         .text = "Continue with UnEncryption?",
                         .foreColour = kBlue},
                        {.kind = ControlKind::Button,
                         .name = "cmdYes",
                         .place = {525, 3200, 1215, 345},
                         .text = "&Yes"},
                        {.kind = ControlKind::Button,
                         .name = "cmdNo",
                         .place = {2175, 3200, 1215, 345},
                         .text = "&No"},
                        {.kind = ControlKind::Frame,
                         .name = "fraProgress",
                         .place = {495, 3855, 2910, 405},
                         .text = "Progress Indicator",
                         .foreColour = kBlue},
                        {.kind = ControlKind::ProgressBar,
                         .name = "ProgressBar1",
                         .place = {540, 4515, 2820, 375}},
                    },
            },
        .fileDialog =
            {
                .FileName = "*.kst",
                .Filter = "Protected Files (*.kst)|*.kst",
                .DefaultExt = ".kst",
                .DialogTitle = "Choose a Protected File",
                .CancelError = true,
            },
        .passwordBox = "txtGetPassword",
        .completeText = "UNProtection Complete!",
        .completeTitle = "UNProtection Request",
        .failureText =
            "An error was encountered while attempting to UNProtect the file.  Ensure "
            "it is a valid (.KST) file created by Kestrelle and is currently not in "
            "use by another program.",
    };
}

}  // namespace

frmUNProtect::frmUNProtect(platform::Platform& platform, platform::MainWindow& main,
                           platform::Window& document, engine::Files& files)
    : ProtectionDialog(platform, main, document, files, design()) {}

engine::Result frmUNProtect::work(const std::string& path, std::string_view password,
                                  engine::ProgressSink& progress) {
    return engine::unprotectFile(path, password, progress, files_);
}

}  // namespace kestrelle::dialogs
