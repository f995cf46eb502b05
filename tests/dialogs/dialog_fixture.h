// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "dialogs/protection_dialog.h"
#include "fake/fake_platform.h"
#include "support/temp_folder.h"

namespace kestrelle::dialogs_test {

inline constexpr const char* kLetter = "Dear Ann,\r\nThe parcel left today.\r\nBob\r\n";

// One of the two dialogs, for the stories that both tell alike.
struct DialogKind {
    std::string form;         // "frmProtect"
    std::string passwordBox;  // "txtPassword"
    std::string chosenFile;   // the file the user chooses: "letter.txt"
    std::string fileDialogTitle;
    std::string fileNamePattern;  // the file dialog's initial FileName
    std::string failureText;
};
void PrintTo(const DialogKind& kind, std::ostream* out);

extern const DialogKind kProtectDialog;
extern const DialogKind kUnprotectDialog;

// Puts letter.txt in the folder and protects it as letter.kst under `password`.
void protectLetter(fake::FakePlatform& desktop, const test_support::TempFolder& folder,
                   const std::string& password);

// The main window and a shown document window, as the dialogs find them; a temporary folder
// with the user's files.
class DialogTest : public testing::Test {
protected:
    DialogTest();

    std::unique_ptr<dialogs::ProtectionDialog> make(const DialogKind& kind);
    std::unique_ptr<dialogs::ProtectionDialog> make(const DialogKind& kind, engine::Files& files);
    void protectLetter(const std::string& password) {
        dialogs_test::protectLetter(desktop, folder, password);
    }
    // Leaves in the folder only the file that `kind` asks for, and returns its path.
    std::string prepareChosenFile(const DialogKind& kind);

    // The user chooses `file` of the folder in the file dialog that loading `dialog` shows.
    void open(dialogs::ProtectionDialog& dialog, const std::string& file) {
        desktop.willChooseFile(folder.path(file));
        dialog.Load();
    }
    // The user types `password` into the dialog's password box and clicks Yes.
    void answer(const DialogKind& kind, const std::string& password) {
        window(kind).type(kind.passwordBox, password);
        window(kind).click("cmdYes");
    }

    fake::FakeWindow& window(const DialogKind& kind) { return desktop.window(kind.form); }
    fake::FakeMainWindow& mainWindow() { return desktop.mainWindow(); }
    fake::StatusText lastStatus() { return mainWindow().statusTexts().back(); }

    test_support::TempFolder folder;
    fake::FakePlatform desktop;
    std::unique_ptr<platform::MainWindow> main;
    std::unique_ptr<platform::Window> document;
};

class EachDialog : public DialogTest, public testing::WithParamInterface<DialogKind> {};

}  // namespace kestrelle::dialogs_test
