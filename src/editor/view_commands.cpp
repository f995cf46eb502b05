// SPDX-License-Identifier: MIT
// The View menu's word wrap and line numbers, and the zoom of Ctrl and the wheel.
#include <string_view>

#include "editor/frmMain.h"

namespace kestrelle::editor {

namespace {

// The menu clicks only store a choice in the settings; showRememberedView then reads it back and
// applies it to the menu marks and the text box, so both follow the stored value. Zooming stores
// nothing here and repeats the menu's own zoom commands.
constexpr std::string_view kWrapKey = "view/wordWrap";
constexpr std::string_view kLineNumbersKey = "view/lineNumbers";
constexpr std::string_view kOn = "true";
constexpr std::string_view kOff = "false";

// Ties a mode to its menu item and its stored text. A mode without a row would be ignored by
// chooseWrap, which then leaves the old setting in place.
struct WrapChoice {
    platform::WrapMode mode;
    std::string_view menu;
    std::string_view setting;
};

// The first is what a plain text has until the user chooses.
constexpr WrapChoice kWrapChoices[] = {
    {platform::WrapMode::WindowWidth, "mnuViewWrapWindow", "window"},
    {platform::WrapMode::None, "mnuViewWrapNone", "none"},
    {platform::WrapMode::PrinterWidth, "mnuViewWrapPrinter", "printer"},
};

}  // namespace

void frmMain::mnuViewWrapWindow_Click() {
    chooseWrap(platform::WrapMode::WindowWidth);
}

void frmMain::mnuViewWrapNone_Click() {
    chooseWrap(platform::WrapMode::None);
}

void frmMain::mnuViewWrapPrinter_Click() {
    chooseWrap(platform::WrapMode::PrinterWidth);
}

void frmMain::chooseWrap(platform::WrapMode mode) {
    for (const WrapChoice& choice : kWrapChoices) {
        if (choice.mode == mode) platform_.settings().setText(kWrapKey, choice.setting);
    }
    showRememberedView();
}

void frmMain::mnuViewLineNumbers_Click() {
    // The mark still shows the state before this click, so the opposite is stored.
    const bool shown = window_->menuChecked("mnuViewLineNumbers");
    platform_.settings().setText(kLineNumbersKey, shown ? kOff : kOn);
    showRememberedView();
}

// A setting the program does not know is the first choice.
void frmMain::showRememberedView() {
    const std::string wrap = platform_.settings().text(kWrapKey, kWrapChoices[0].setting);
    const WrapChoice* chosen = &kWrapChoices[0];
    for (const WrapChoice& choice : kWrapChoices) {
        if (choice.setting == wrap) chosen = &choice;
    }
    for (const WrapChoice& choice : kWrapChoices) {
        // Compares addresses within the table, so exactly one item ends up marked, whichever was
        // marked before.
        window_->setMenuChecked(choice.menu, &choice == chosen);
    }
    // Only the exact text "true" turns the numbers on; an unset or unknown value leaves them off.
    const bool lineNumbers = platform_.settings().text(kLineNumbersKey, kOff) == kOn;
    window_->setMenuChecked("mnuViewLineNumbers", lineNumbers);
    platform::RichTextBox& box = document_.RichTextBox1();
    box.setWrapMode(chosen->mode);
    box.setLineNumbersShown(lineNumbers);
}

// The sign picks the direction, and at most one loop runs: 3 zooms in three times, -2 zooms out
// twice, 0 does nothing.
void frmMain::zoomByWheel(int notches) {
    for (int notch = 0; notch < notches; ++notch) mnuViewZoomIn_Click();
    for (int notch = 0; notch > notches; --notch) mnuViewZoomOut_Click();
}

}  // namespace kestrelle::editor
