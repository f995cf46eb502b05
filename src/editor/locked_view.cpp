// SPDX-License-Identifier: MIT
#include "editor/locked_view.h"

#include <utility>

namespace kestrelle::editor {

namespace {

// Covers the document area with a borderless window naming the locked document. Show builds that
// window anew, Hide keeps it loaded but invisible, and Unload destroys it. The button only runs
// the callback given at construction; nothing is unlocked here.
constexpr const char* kUnlockCaption = "Unlock...";
// Also the gap between label and button: the label ends at 360 + 300 = 660, the button starts at 2
// * 360 + 300 = 1020.
constexpr int kMargin = 360;
constexpr int kLabelWidth = 7200;
constexpr int kLabelHeight = 300;
constexpr int kButtonWidth = 1500;
constexpr int kButtonHeight = 420;

}  // namespace

frmLocked::frmLocked(platform::Platform& platform, std::function<void()> unlock)
    : platform_(platform), unlock_(std::move(unlock)) {}

frmLocked::~frmLocked() = default;

void frmLocked::Show(const std::string& documentName, const platform::TwipSize& area) {
    // Destroyed first, so that the old window is gone before its successor loads.
    window_.reset();
    window_ = platform_.loadWindow({
        .name = "frmLocked",
        .size = area,
        .border = platform::BorderStyle::None,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls = {{.kind = platform::ControlKind::Label,
                      .name = "lblLocked",
                      .place = {kMargin, kMargin, kLabelWidth, kLabelHeight},
                      .text = documentName + " is locked."},
                     {.kind = platform::ControlKind::Button,
                      .name = "cmdUnlock",
                      .place = {kMargin, 2 * kMargin + kLabelHeight, kButtonWidth, kButtonHeight},
                      .text = kUnlockCaption,
                      .click = [this] { cmdUnlock_Click(); }}},
        .accessibleName = "Locked document",
    });
    fitToArea(area);
    window_->show();
}

void frmLocked::Hide() {
    // There is no window before the first Show or after Unload; hiding is then a no-op.
    if (window_) window_->hide();
}

void frmLocked::Unload() {
    window_.reset();
}

void frmLocked::fitToArea(const platform::TwipSize& area) {
    if (!window_) return;
    window_->move({0, 0, area.width, area.height});
}

void frmLocked::cmdUnlock_Click() {
    unlock_();
}

}  // namespace kestrelle::editor
