// SPDX-License-Identifier: MIT
#include "editor/frmMain.h"

#include "dialogs/ready_text.h"
#include "editor/file_dialogs.h"
#include "editor/main_window_design.h"
#include "editor/toolbar_buttons.h"
#include "engine/output_path.h"
#include "files/readable_file.h"

namespace kestrelle::editor {

namespace {

using dialogs::kReadyText;

// The toolbar runs the command of the first key that matches, compared exactly.
struct ToolbarCommand {
    // Compared with the key that the toolbar reports for the pressed button.
    std::string_view key;
    void (frmMain::*command)();
};
constexpr ToolbarCommand kToolbarCommands[] = {
    {toolbar::kNew, &frmMain::mnuFileNew_Click},
    {toolbar::kOpen, &frmMain::mnuFileOpen_Click},
    {toolbar::kSave, &frmMain::mnuFileSave_Click},
    {toolbar::kPrint, &frmMain::mnuFilePrint_Click},
    {toolbar::kCut, &frmMain::mnuEditCut_Click},
    {toolbar::kCopy, &frmMain::mnuEditCopy_Click},
    {toolbar::kPaste, &frmMain::mnuEditPaste_Click},
    {toolbar::kDelete, &frmMain::mnuEditDelete_Click},
    {toolbar::kProtect, &frmMain::mnuProtectProtect_Click},
    {toolbar::kUnprotect, &frmMain::mnuProtectUNProtect_Click},
    {toolbar::kEncrypt, &frmMain::mnuProtectEncrypt_Click},
    {toolbar::kDecrypt, &frmMain::mnuProtectDecrypt_Click},
    {toolbar::kLock, &frmMain::mnuFileLock_Click},
    {toolbar::kHelp, &frmMain::mnuHelpHelp_Click},
};

// Shared by the menu command and by a file handed over from the desktop.
constexpr const char* kUnprotectStatus = "UNProtect a .KST File";

// Found in the program's folder, which the help command makes the current folder.
constexpr const char* kHelpFile = "kestrelle.hlp";

}  // namespace

frmMain::frmMain(platform::Platform& platform, files::Files& files)
    : cdbOpenFile(openFileDialog()),
      cdbSaveFile(saveFileDialog()),
      platform_(platform),
      files_(files),
      savingFiles_(files, platform.stateFolder() + "/before-save"),
      document_(platform, *this),
      recentFiles_(platform.settings()),
      recoveryFolder_(files, platform.stateFolder() + "/recovery"),
      recoveryWoken_(platform.makeWakeup([this] { showWhetherTextIsKept(); })),
      endSignals_(
          platform.watchEndSignals([this](platform::EndSignal) { keepUnsavedTextAndEnd(); })),
      lockTriggers_(platform, [this] { lockDue(); }),
      lockedView_(platform, [this] { asCommand([this] { unlockDocument(); }); }),
      findCount_(
          platform, [this]() -> platform::MainWindow& { return *window_; },
          [this]() -> platform::RichTextBox& { return document_.RichTextBox1(); }) {
    documents_.push_back(newDocument());
}

std::unique_ptr<Document> frmMain::newDocument() {
    auto made = std::make_unique<Document>(recoveryFolder_, [this] { recoveryWoken_->wake(); });
    // A copy is taken of the document shown: one that another document hides took its copy
    // as it went out of sight.
    const auto copyIfShown = [this, document = made.get()] {
        if (document == &doc()) takeRecoveryCopy();
    };
    made->recoveryPause = platform_.makeTimer(copyIfShown);
    made->recoveryLongest = platform_.makeTimer(copyIfShown);
    return made;
}

frmMain::~frmMain() = default;

void frmMain::Start() {
    Load();
    Show();
    document_.Load();
    showRememberedView();
    document_.Show();
}

void frmMain::Load() {
    window_ = platform_.loadMainWindow(withCommands(mainWindowDesign(*this)));
    Form_Load();
}

void frmMain::Show() {
    window_->show();
}

void frmMain::Form_Load() {
    window_->setMousePointer(platform::MousePointer::Hourglass);
    window_->setStatusText(kReadyText);  // not shown yet: no repaint needed
    setModified(false);
    // The commands, with Paste as the clipboard allows; nothing to save, cut or undo yet.
    document_.showPasteState();
    window_->setMousePointer(platform::MousePointer::Default);
    showRecentFiles();
    setDocumentForm(doc().form);
}

void frmMain::Form_Resize() {
    document_.fitToArea();
    lockedView_.fitToArea(window_->scaleSize());
}

// A save may have changed the key, and with it Change Passphrase and Change Recipients.
void frmMain::mnuFile_Click() {
    document_.showWhetherThereIsText();
}

// A key with no row in the table does nothing.
void frmMain::Toolbar1_ButtonClick(const std::string& key) {
    for (const ToolbarCommand& entry : kToolbarCommands) {
        if (key == entry.key) {
            (this->*entry.command)();
            return;
        }
    }
}

void frmMain::mnuEdit_Click() {
    document_.showUndoState();
}

void frmMain::mnuViewFont_Click() {
    document_.choosePlainFont();
}

void frmMain::mnuEditCut_Click() {
    document_.Cut();
}

void frmMain::mnuEditCopy_Click() {
    document_.Copy();
}

void frmMain::mnuEditPaste_Click() {
    document_.Paste();
}

void frmMain::mnuEditDelete_Click() {
    document_.Delete();
}

void frmMain::mnuEditUndo_Click() {
    document_.Undo();
}

void frmMain::mnuEditRedo_Click() {
    document_.Redo();
}

void frmMain::mnuEditSelectAll_Click() {
    document_.SelectAll();
}

void frmMain::mnuProtectProtect_Click() {
    startDialog(dialog(protect_), "Protect a Text File");
}

void frmMain::mnuProtectUNProtect_Click() {
    startDialog(dialog(unprotect_), kUnprotectStatus);
}

void frmMain::openFromDesktop(const std::string& path) {
    // The user expects the text of the file named: one that cannot be read says so.
    if (const std::string why = files::whyNotReadable(path); !why.empty()) {
        showOpenFailure(why);
    } else if (engine::isProtectedFileName(path)) {
        startDialog(dialog(unprotect_), kUnprotectStatus, path);
    } else {
        openFile(path);
    }
}

void frmMain::mnuProtectEncrypt_Click() {
    // The active document's file is the one most likely meant; an encrypted one is not.
    dialog(encrypt_).proposeFile(doc().encrypted ? std::string() : doc().path);
    startDialog(dialog(encrypt_), "Encrypt a Text File");
}

void frmMain::mnuProtectDecrypt_Click() {
    startDialog(dialog(decrypt_), "Decrypt a File");
}

void frmMain::startDialog(dialogs::ProtectionDialog& dialog, const std::string& statusText,
                          const std::string& path) {
    // The dialog works on files: the documents stay as they are.
    window_->setMousePointer(platform::MousePointer::Hourglass);
    window_->setStatusText(statusText);
    window_->refreshStatusBar();
    // The dialog's load asks for its file and shows it; the command does not wait for it
    // to close. A dialog already open is only brought forward.
    if (dialog.loaded()) {
        dialog.Show();
    } else if (path.empty()) {
        dialog.Load();
    } else {
        dialog.LoadFor(path);
    }
    window_->setMousePointer(platform::MousePointer::Default);
}

// The hourglass covers the first call, when aboutWindow has to make the window.
void frmMain::mnuHelpAbout_Click() {
    window_->setMousePointer(platform::MousePointer::Hourglass);
    aboutWindow().Show();
    window_->setMousePointer(platform::MousePointer::Default);
}

// Takes the owning pointer by reference, so the new dialog is stored in the caller's member and
// found there next time. Its type also selects which dialog to make. Dereferences window_, so Load
// must have run.
template <typename Dialog>
Dialog& frmMain::dialog(std::unique_ptr<Dialog>& kept) {
    if (!kept) kept = std::make_unique<Dialog>(platform_, *window_, document_.window());
    return *kept;
}

void frmMain::mnuHelpHelp_Click() {
    window_->setStatusText("Loading Help File");
    window_->refreshStatusBar();
    // kHelpFile is a bare name, so the current folder has to be changed before showHelp looks for
    // it. It stays changed afterwards.
    platform_.changeFolder(platform_.programFolder());
    platform_.showHelp(kHelpFile);
    window_->setStatusText(kReadyText);
    window_->refreshStatusBar();
}

// Made at the first request and then kept, so later calls show the same window. Like the dialogs,
// it needs window_ to exist.
windows::frmAbout& frmMain::aboutWindow() {
    if (!about_) {
        about_ = std::make_unique<windows::frmAbout>(platform_, *window_, document_.window());
    }
    return *about_;
}

}  // namespace kestrelle::editor
