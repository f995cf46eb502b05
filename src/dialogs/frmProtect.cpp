#include "dialogs/frmProtect.h"

namespace kestrelle::dialogs {

namespace {

using platform::ControlKind;
constexpr std::uint32_t kBlue = 0x0000FF;

DialogDesign design() {
    return {
        .form =
            {
                .name = "frmProtect",
                .caption = "Protect a Text File",
                .size = {3975, 4980},
                .border = platform::BorderStyle::FixedSingle,
                .minButton = false,
                .maxButton = false,
                .showInTaskbar = false,
                .controls =
                    {
                        {.kind = ControlKind::Label,
                         .name = "lblNote",
                         .place = {465, 195, 2910, 540},
                         .text = "Ensure that your Password is unique.  Remember, "
                                 "capitilization is important...",
                         .centred = true},
                        {.kind = ControlKind::Frame,
                         .name = "fraPassword",
                         .place = {450, 870, 2910, 405},
                         .text = "Password Selection",
                         .foreColour = kBlue},
                        {.kind = ControlKind::Label,
                         .name = "lblPassword",
                         .place = {450, 1695, 1380, 315},
                         .text = "Enter a Password:"},
                        {.kind = ControlKind::TextBox,
                         .name = "txtPassword",
                         .place = {1890, 1635, 1485, 300},
                         .passwordChar = "*",
                         .maxLength = 12},
                        {.kind = ControlKind::Frame,
                         .name = "farContinue",
                         .place = {495, 2415, 2910, 405},
                         .text = "Continue with Encryption?",
                         .foreColour = kBlue},
                        {.kind = ControlKind::Button,
                         .name = "cmdYes",
                         .place = {540, 3200, 1215, 345},
                         .text = "&Yes"},
                        {.kind = ControlKind::Button,
                         .name = "cmdNo",
                         .place = {2145, 3200, 1215, 345},
                         .text = "&No"},
                        {.kind = ControlKind::Frame,
                         .name = "fraProgress",
                         .place = {495, 3855, 2910, 405},
                         .text = "Progress Indicator",
                         .foreColour = kBlue},
                        {.kind = ControlKind::ProgressBar,
                         .name = "ProgressBar1",
                         .place = {540, 4530, 2820, 375}},
                    },
            },
        .fileDialog =
            {
                .FileName = "*.txt",
                .Filter = "Text Files (*.txt)|*.txt",
                .DefaultExt = ".txt",
                .DialogTitle = "Choose a Text File",
                .CancelError = true,
            },
        .passwordBox = "txtPassword",
        .completeText = "Protection Complete!",
        .completeTitle = "Protection Request",
        .failureText =
            "An error was encountered while attempting to Protect the file.  Ensure "
            "it is a valid (.TXT) file and is currently not in use by another "
            "program.",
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
