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

// One of the four dialogs, for the stories that they tell alike.
struct DialogKind {
    std::string form;         // "frmProtect"
    std::string passwordBox;  // "txtPassword"
    std::string chosenFile;   // the file the user chooses: "letter.txt"
    std::string fileDialogTitle;
    std::string fileNamePattern;  // the file dialog's initial FileName
    std::string failureText;
    std::string password;       // one that the dialog takes without a question
    std::string confirmBox;     // where a new passphrase is typed again; empty: none
    std::string continueFrame;  // the caption above Yes and No
    std::string outputFile;     // the file the work writes for chosenFile: "letter.kst"
    std::string completeText;   // "Protection Complete!"
    std::string requestTitle;   // "Protection Request", of its completion and its questions
};
void PrintTo(const DialogKind& kind, std::ostream* out);

extern const DialogKind kProtectDialog;
extern const DialogKind kUnprotectDialog;
extern const DialogKind kEncryptDialog;
extern const DialogKind kDecryptDialog;

// Puts letter.txt in the folder and protects it as letter.kst under `password`.
void protectLetter(fake::FakePlatform& desktop, const test_support::TempFolder& folder,
                   const std::string& password);
// Puts the letter into the folder as letter.txt.age, encrypted under `passphrase` (quickly:
// with the lowest work factor), and nowhere in the clear.
void encryptLetter(const test_support::TempFolder& folder, const std::string& passphrase);

// The main window and a shown document window, as the dialogs find them; a temporary folder
// with the user's files.
class DialogTest : public testing::Test {
protected:
    DialogTest();

    std::unique_ptr<dialogs::ProtectionDialog> make(const DialogKind& kind);
    std::unique_ptr<dialogs::ProtectionDialog> make(const DialogKind& kind, files::Files& files);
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
    // The user types `password` into the dialog's password box (and its confirm box, if it
    // has one) and clicks Yes.
    void answer(const DialogKind& kind, const std::string& password) {
        type(kind, password);
        window(kind).click("cmdYes");
    }
    void type(const DialogKind& kind, const std::string& password) {
        window(kind).type(kind.passwordBox, password);
        if (!kind.confirmBox.empty()) window(kind).type(kind.confirmBox, password);
    }

    // What a dialog says once it has written `file` of the folder: its own text, then the file
    // on a line of its own.
    fake::Message completion(const std::string& text, const std::string& title,
                             const std::string& file) const {
        return {text + "\n" + folder.path(file), 64, title};
    }
    // The question before a file of the folder is replaced.
    fake::Message replaceQuestion(const std::string& file, const std::string& title) const {
        return {file + " exists. Replace it?", 292, title};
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
