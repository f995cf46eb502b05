// SPDX-License-Identifier: MIT
#include "windows/frmAbout.h"

#include <algorithm>

namespace kestrelle::windows {

namespace {
// Used both for the window's design and for centring it, so the two agree.
constexpr platform::TwipSize kSize{6720, 4230};
}

frmAbout::frmAbout(platform::Platform& platform, platform::MainWindow& main,
                   platform::Window& document)
    : platform_(platform), main_(main), document_(document) {}

frmAbout::~frmAbout() = default;

platform::FormSpec frmAbout::design() {
    using platform::ControlKind;
    // The OK button and a request to close the window both end in Unload, so the document is
    // enabled again either way. The handlers hold `this`, so the form must outlive their use.
    return {
        .name = "frmAbout",
        .caption = "About Kestrelle",
        .size = kSize,
        .border = platform::BorderStyle::FixedSingle,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls =
            {
                {.kind = ControlKind::Image,
                 .name = "Picture1",
                 .place = {1785, 270, 2985, 2805},
                 .picture = "kestrelle-about",
                 .accessibleName = "Kestrelle"},
                // As wide as the window's inside and centred under the picture: the name does
                // not fit on one line in the picture's width.
                {.kind = ControlKind::Label,
                 .name = "lblAbout",
                 .place = {105, 3180, 6390, 300},
                 .text = "Kestrelle v1.2 - Message Text Protection",
                 .centred = true},
                {.kind = ControlKind::Button,
                 .name = "cmdOK",
                 .place = {2730, 3675, 1215, 345},
                 .text = "&OK",
                 .click = [this] { cmdOK_Click(); },
                 .cancel = true},
            },
        .closeRequested = [this] { Unload(); },
    };
}

void frmAbout::Load() {
    // The window must exist before Form_Load, which moves it.
    window_ = platform_.loadWindow(design());
    Form_Load();
}

void frmAbout::Show() {
    // Loaded only when it isn't already, so a second Show brings up the same window and doesn't
    // disable the document again.
    if (!loaded()) Load();
    window_->show();
}

void frmAbout::Unload() {
    // Runs while the window still exists, mirroring Load, which makes the window first and then
    // calls Form_Load.
    Form_Unload();
    window_.reset();
}

void frmAbout::Form_Load() {
    window_->move(platform::centredOverDocument(platform_.screenSize(), main_.scaleSize(), kSize));
    // Keeps the document from being used while this window is loaded; Form_Unload is the other
    // half, and the two must stay paired or the document remains disabled.
    document_.setEnabled(false);
}

void frmAbout::cmdOK_Click() {
    Unload();
}

void frmAbout::Form_Unload() {
    document_.setEnabled(true);
}

}  // namespace kestrelle::windows
