#include "editor/frmMain.h"

#include "dialogs/ready_text.h"
#include "editor/main_window_design.h"

namespace kestrelle::editor {

namespace {

using dialogs::kReadyText;

// Toolbar buttons by their place: Save, Print, Cut, Copy, Paste, Delete.
constexpr int kSave = 4, kPrint = 5, kCut = 7, kCopy = 8, kPaste = 9, kDelete = 10;

}  // namespace

frmMain::frmMain(platform::Platform& platform) : platform_(platform), document_(platform, *this) {}

frmMain::~frmMain() = default;

void frmMain::Start() {
    Load();
    Show();
    document_.Load();
    document_.Show();
}

void frmMain::Load() {
    window_ = platform_.loadMainWindow(mainWindowDesign(*this));
    Form_Load();
}

void frmMain::Show() {
    window_->show();
}

void frmMain::Form_Load() {
    window_->setMousePointer(platform::MousePointer::Hourglass);
    window_->setCaption(kMainCaption);
    window_->setStatusText(kReadyText);  // not shown yet: no repaint needed
    DocDirty = "N";
    for (int button : {kSave, kPrint, kCut, kCopy, kPaste, kDelete}) {
        window_->setButtonEnabled(button, false);
    }
    window_->setMousePointer(platform::MousePointer::Default);
    window_->setMenuEnabled("mnuEditPaste", !platform_.clipboardText().empty());
    for (const char* entry : {"mnuEditCut", "mnuEditCopy", "mnuEditDelete"}) {
        window_->setMenuEnabled(entry, false);
    }
}

// Closing by the window's close box ends the program at once, with no save offer.
void frmMain::Form_Unload() {
    document_.Unload();
    platform_.endProgram();
}

// Stands in for the save offer until the file commands exist: for now it only empties the
// document.
void frmMain::saveit() {
    document_.Clear();
    DocDirty = "N";
}

void frmMain::mnuFile_Click() {
    const bool hasText = !document_.isBlank();
    window_->setMenuEnabled("mnuFileSave", hasText);
    window_->setMenuEnabled("mnuFilePrint", hasText);
}

void frmMain::Toolbar1_ButtonClick(const std::string& key) {
    // The buttons New, Open, Save, Print, Cut, Copy, Paste, Delete and Help run nothing until
    // their commands exist.
    if (key == "Protect") {
        mnuProtectProtect_Click();
    } else if (key == "Unprotect") {
        mnuProtectUNProtect_Click();
    }
}

void frmMain::mnuProtectProtect_Click() {
    startDialog(protectDialog(), "Protect a Text File");
}

void frmMain::mnuProtectUNProtect_Click() {
    startDialog(unprotectDialog(), "UNProtect a .KST File");
}

void frmMain::startDialog(dialogs::ProtectionDialog& dialog, const std::string& statusText) {
    if (DocDirty == "Y") saveit();
    window_->setMousePointer(platform::MousePointer::Hourglass);
    window_->setStatusText(statusText);
    window_->refreshStatusBar();
    // The dialog's load asks for its file and shows it; the command does not wait for it
    // to close. A dialog already open is only brought forward.
    if (dialog.loaded()) {
        dialog.Show();
    } else {
        dialog.Load();
    }
    window_->setMousePointer(platform::MousePointer::Default);
}

void frmMain::mnuHelpAbout_Click() {
    window_->setMousePointer(platform::MousePointer::Hourglass);
    aboutWindow().Show();
    window_->setMousePointer(platform::MousePointer::Default);
}

dialogs::frmProtect& frmMain::protectDialog() {
    if (!protect_) {
        protect_ = std::make_unique<dialogs::frmProtect>(platform_, *window_, document_.window());
    }
    return *protect_;
}

dialogs::frmUNProtect& frmMain::unprotectDialog() {
    if (!unprotect_) {
        unprotect_ =
            std::make_unique<dialogs::frmUNProtect>(platform_, *window_, document_.window());
    }
    return *unprotect_;
}

windows::frmAbout& frmMain::aboutWindow() {
    if (!about_) {
        about_ = std::make_unique<windows::frmAbout>(platform_, *window_, document_.window());
    }
    return *about_;
}

}  // namespace kestrelle::editor
