// SPDX-License-Identifier: MIT
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "platform/qt/plain_text_view.h"

#include "age/age_files.h"
#include "editor/toolbar_buttons.h"
#include "modal_answer.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

using EncryptionStory = ProgramFixture;

// Drives encryption through the program's own windows: key presses and clicks go in, and window
// titles, message texts and file bytes are checked. One test encrypts a file, deletes the plain
// copy and decrypts it again; the other makes an encrypted file directly and opens it with Ctrl+O.
// Answers to file dialogs and message boxes are set up before the key or click that raises them,
// as a modal window holds that call until it is answered.
const std::string kLetter = "Dear Ann,\r\nthe key is under the mat.\r\n\r\nBob\r\n";
const char* const kPassphrase = "correct horse battery staple";

void typeInto(QMdiSubWindow& dialog, const char* box, const char* text) {
    QTest::keyClicks(dialog.findChild<QLineEdit*>(box), text);
}

// The file is written at the work factor of every new file, and read back once.
TEST_F(EncryptionStory, ShiftF2EncryptsTheChosenFileAndTheDecryptButtonGivesItBackByteForByte) {
    chooseInFileDialog(writeFile("letter.txt", kLetter));
    QTest::keyClick(&mainWindow(), Qt::Key_F2, Qt::ShiftModifier);
    QMdiSubWindow* encrypt = childWindow("frmEncrypt");
    ASSERT_NE(encrypt, nullptr);
    EXPECT_EQ(encrypt->windowTitle(), "Encrypt a Text File");
    EXPECT_FALSE(childWindow("RTFPrint")->isEnabled());
    typeInto(*encrypt, "txtPassphrase", kPassphrase);
    typeInto(*encrypt, "txtConfirmPassphrase", kPassphrase);
    answerMessageBox();
    QTest::mouseClick(encrypt->findChild<QPushButton*>("cmdYes"), Qt::LeftButton);

    EXPECT_EQ(messageText_, "Encryption Complete!\n" + folder_.filePath("letter.txt.age"));
    const std::string encrypted = readFile("letter.txt.age");
    EXPECT_TRUE(encrypted.starts_with("age-encryption.org/v1\n"));
    EXPECT_EQ(encrypted.find("Dear Ann"), std::string::npos);
    // The closed window's deletion may still be pending; running it first means the check below
    // sees the document window enabled again.
    deletePendingWidgets();
    EXPECT_TRUE(childWindow("RTFPrint")->isEnabled());

    // With the plain file gone, the letter.txt read at the end can come from the decryption alone.
    ASSERT_TRUE(QFile::remove(folder_.filePath("letter.txt")));
    chooseInFileDialog(folder_.filePath("letter.txt.age"));
    clickToolbarButton(editor::toolbar::kDecrypt);
    QMdiSubWindow* decrypt = childWindow("frmDecrypt");
    ASSERT_NE(decrypt, nullptr);
    typeInto(*decrypt, "txtGetPassphrase", kPassphrase);
    answerMessageBox();
    QTest::mouseClick(decrypt->findChild<QPushButton*>("cmdYes"), Qt::LeftButton);

    EXPECT_EQ(messageText_, "Decryption Complete!\n" + folder_.filePath("letter.txt"));
    EXPECT_EQ(readFile("letter.txt"), kLetter);
}

TEST_F(EncryptionStory, CtrlOAsksForThePassphraseInItsOwnWindowAndShowsTheText) {
    const std::string path = folder_.filePath("letter.txt.age").toStdString();
    // A work factor of 1 keeps the key derivation quick: age's scrypt takes it as a power of two,
    // so N is 2.
    const age::Result made = age::encryptFromMemory(
        {reinterpret_cast<const unsigned char*>(kLetter.data()), kLetter.size()}, path, kPassphrase,
        files::systemFiles(), {.workFactor = 1});
    ASSERT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
    QString asked;
    answerNextModal([&](QWidget& fileDialog) {
        // Set up from inside the first answer, before the file is chosen, so that it meets the
        // passphrase window and not the file dialog.
        answerNextModal([&](QWidget& passphraseWindow) {
            asked = passphraseWindow.windowTitle();
            QTest::keyClicks(passphraseWindow.findChild<QLineEdit*>("txtPassphrase"), kPassphrase);
            passphraseWindow.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        chooseFile(fileDialog, QString::fromStdString(path));
    });
    QTest::keyClick(&mainWindow(), Qt::Key_O, Qt::ControlModifier);

    EXPECT_EQ(asked, "Open an Encrypted File");
    auto* document =
        childWindow("RTFPrint")->findChild<platform::qt::PlainTextView*>("RichTextBox1");
    // The view gives its line ends as LF, so the letter's four CR LF pairs come back as four "\n".
    EXPECT_EQ(document->toPlainText(), "Dear Ann,\nthe key is under the mat.\n\nBob\n");
    EXPECT_EQ(mainWindow().windowTitle(), "letter.txt.age (encrypted) \u2014 Kestrelle v1.2");
}

}  // namespace
}  // namespace kestrelle::qt_testing
