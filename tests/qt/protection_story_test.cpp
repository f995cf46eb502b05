// SPDX-License-Identifier: MIT
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "editor/toolbar_buttons.h"
#include "modal_answer.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

using Program = ProgramFixture;

// The CRLF line ends and the blank line matter: files are written and read here as raw bytes, so
// the comparison after a round trip also catches changed line ends.
const std::string kLetter = "Dear Ann,\r\nthe meeting is at 10:30 in room 4B.\r\n\r\nBob\r\n";

// Types the password into the shown dialog and clicks its Yes button.
void typePasswordAndClickYes(QMdiSubWindow& dialog, const char* passwordBox, const char* password) {
    // The box's object name differs between the dialogs: txtPassword when protecting,
    // txtGetPassword when unprotecting. A wrong name gives a null widget. Callers arm the message
    // box's answer first, as the click leads to it.
    QTest::keyClicks(dialog.findChild<QLineEdit*>(passwordBox), password);
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdYes"), Qt::LeftButton);
}

TEST_F(Program, F2ProtectsTheChosenFileUnderTheTypedPassword) {
    // The file is written first, as its path is the argument; the file dialog's answer is then
    // armed before F2 opens that dialog.
    chooseInFileDialog(writeFile("letter.txt", kLetter));
    QTest::keyClick(&mainWindow(), Qt::Key_F2);

    QMdiSubWindow* dialog = childWindow("frmProtect");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Protect a Text File");
    // Offscreen, no window manager gives the main window back its activation when the file
    // dialog closes; do as one would, then the password box has the focus.
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    EXPECT_EQ(QApplication::focusWidget(), dialog->findChild<QLineEdit*>("txtPassword"));
    // The document window is disabled while the password dialog is up; the end of this test checks
    // that it is enabled again.
    EXPECT_FALSE(childWindow("RTFPrint")->isEnabled());

    answerMessageBox();
    typePasswordAndClickYes(*dialog, "txtPassword", "Sesame 42");
    // The result lies beside the source with its extension replaced: letter.txt gives letter.kst.
    EXPECT_EQ(messageText_, "Protection Complete!\n" + folder_.filePath("letter.kst"));
    EXPECT_EQ(messageTitle_, "Protection Request");
    // Only the file's presence and some content are checked here; the next test shows that the
    // text can be got back from it.
    EXPECT_FALSE(readFile("letter.kst").empty());
    // Deferred deletions wait for an event loop, so they are carried out here before the windows
    // are looked at.
    deletePendingWidgets();
    EXPECT_EQ(childWindow("frmProtect"), nullptr);
    EXPECT_TRUE(childWindow("RTFPrint")->isEnabled());
    EXPECT_EQ(main_->window().statusText(), "Press F1 to get Help");
}

TEST_F(Program, ToolbarsUnprotectGivesBackTheTextThatF2Protected) {
    chooseInFileDialog(writeFile("letter.txt", kLetter));
    QTest::keyClick(&mainWindow(), Qt::Key_F2);
    answerMessageBox();
    typePasswordAndClickYes(*childWindow("frmProtect"), "txtPassword", "Sesame 42");
    // With the source gone, the letter.txt read at the end can only have been written by the
    // unprotecting step.
    ASSERT_TRUE(QFile::remove(folder_.filePath("letter.txt")));

    chooseInFileDialog(folder_.filePath("letter.kst"));
    // This goes through the toolbar, while the test below reaches the same dialog with F3.
    clickToolbarButton(editor::toolbar::kUnprotect);
    QMdiSubWindow* dialog = childWindow("frmUNProtect");
    ASSERT_NE(dialog, nullptr);
    answerMessageBox();
    typePasswordAndClickYes(*dialog, "txtGetPassword", "Sesame 42");
    EXPECT_EQ(messageText_, "UNProtection Complete!\n" + folder_.filePath("letter.txt"));
    // The whole content is compared byte for byte, under the name letter.txt that the .kst file's
    // name leads back to.
    EXPECT_EQ(readFile("letter.txt"), kLetter);
}

TEST_F(Program, CancelledFileChoiceGivesTheDocumentWindowBack) {
    // The modal expected here is the file dialog, which is a QDialog, so the cast holds. Rejecting
    // it is what its Cancel button does.
    answerNextModal([](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
    QTest::keyClick(&mainWindow(), Qt::Key_F3);
    deletePendingWidgets();
    // No password dialog may stay behind when no file was chosen, and the document window must not
    // be left disabled.
    EXPECT_EQ(childWindow("frmUNProtect"), nullptr);
    EXPECT_TRUE(childWindow("RTFPrint")->isEnabled());
    EXPECT_EQ(main_->window().statusText(), "Press F1 to get Help");
}

TEST_F(Program, ClosingTheMainWindowWithAChangedDocumentOffersToSaveFirst) {
    // Marks the document as changed without typing, which is enough to bring up the question.
    main_->setDocDirty("Y");
    QString question;
    answerNextModal([&question](QWidget& modal) {
        auto& box = static_cast<QMessageBox&>(modal);
        question = box.text();
        // With No nothing is saved, so no file dialog follows and closing can go on.
        box.button(QMessageBox::No)->click();
    });
    // The close is queued to run inside exec below. Called directly, it would ask the application
    // to quit before the loop had started, and that request would be lost.
    QTimer::singleShot(0, [this] { mainWindow().close(); });
    // The loop returns only when closing the window ends the program; if the close were refused,
    // it would keep running.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(question, "Save Current Creation?");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // main_ is still held until TearDown, so the main window can be searched, but the document
    // window must be gone or hidden.
    EXPECT_EQ(childWindow("RTFPrint"), nullptr);
}

// Eighteen members by index; the first, a separator, is not drawn at the bar's edge.
TEST_F(Program, ToolbarDrawsSeventeenOfItsEighteenMembersWithTheirTooltips) {
    const QStringList tooltips = {"New Text File",
                                  "Open an Existing Text File",
                                  "Save Current File",
                                  "Print Text File",
                                  "",
                                  "Cut Text",
                                  "Copy Text",
                                  "Paste Text",
                                  "Delete Text",
                                  "",
                                  "Protect a Text File",
                                  "UnProtect a .KST File",
                                  "Encrypt a Text File",
                                  "Decrypt an Encrypted File",
                                  "Lock the Encrypted Document",
                                  "",
                                  "Kestrelle Help"};
    const QList<QAction*> members = mainWindow().findChild<QToolBar*>()->actions();
    // Ends the test on a different count, because the loop below uses one index for both lists.
    ASSERT_EQ(members.size(), tooltips.size());
    for (qsizetype i = 0; i < members.size(); ++i) {
        const bool separator = tooltips[i].isEmpty();
        // The messages number the buttons as the program does, from 1 with the undrawn first
        // separator counted. Index 0 is therefore button 2, and "Cut Text" at index 5 is button 7.
        EXPECT_EQ(members[i]->isSeparator(), separator) << "button " << i + 2;
        if (!separator) {
            EXPECT_EQ(members[i]->toolTip(), tooltips[i]) << "button " << i + 2;
            EXPECT_FALSE(members[i]->icon().isNull()) << "button " << i + 2;
        }
    }
}

TEST_F(Program, MenusHoldTheirCaptionsAndShortcuts) {
    // One line for each item, in menu order. Menus stand at the margin, their entries are indented
    // by two spaces and submenu choices by four. A tab parts caption and shortcut, and stays at
    // the end when there is no shortcut.
    const QStringList expected = {
        "&File",
        "  &New\tCtrl+N",
        "  New &Encrypted Note...\tCtrl+Shift+N",
        "  &Open\tCtrl+O",
        "  &Save\tCtrl+S",
        "  Save &As...\tCtrl+Shift+S",
        "  &Close\tCtrl+W",
        "  Encrypt &This Document...\t",
        "  C&hange Passphrase...\t",
        "  Change Rec&ipients...\t",
        "  Encrypt for &Recipients...\t",
        "  &Keys...\t",
        "  &Lock\tCtrl+Shift+L",
        "  -",
        "  Print Set&up\t",
        "  Print Pre&view\t",
        "  &Print\tCtrl+P",
        "  -",
        "  Recent &Files\t",
        "  -",
        "  E&xit\tCtrl+Q",
        "&Edit",
        "  Cu&t\tCtrl+X",
        "  &Copy\tCtrl+C",
        "  &Paste\tCtrl+V",
        "  &Delete\tDel",
        "  -",
        "  &Undo\tCtrl+Z",
        "  &Redo\tCtrl+Shift+Z",
        "  Select &All\tCtrl+A",
        "  -",
        "  &Find...\tCtrl+F",
        "  Find &Next\tCtrl+G",
        "  Find Pre&vious\tCtrl+Shift+G",
        "  R&eplace...\tCtrl+H",
        "  &Go to Line...\tCtrl+L",
        "&View",
        "  Zoom &In\tCtrl++",
        "  Zoom &Out\tCtrl+-",
        "  &Normal Size\tCtrl+0",
        "  -",
        "  &Word Wrap\t",
        "    At the &Window's Width\t",
        "    &None\t",
        "    At the &Printer's Line Width\t",
        "  &Line Numbers\t",
        "  -",
        "  Ne&xt Document\tCtrl+PgDown",
        "  Pre&vious Document\tCtrl+PgUp",
        "  -",
        "  &Font...\t",
        "&Protection",
        "  &Protect a Text File\tF2",
        "  &UNProtect a .KST File\tF3",
        "  Encrypt a Text &File...\tShift+F2",
        "  &Decrypt a File...\tShift+F3",
        "&Help",
        "  &Kestrelle Help\tF1",
        "  -",
        "  &About Kestrelle\t",
    };
    QStringList shown;
    for (const QAction* menu : mainWindow().menuBar()->actions()) {
        shown << menu->text();
        for (const QAction* entry : menu->menu()->actions()) {
            // An entry without a command yet shows its key in its caption.
            if (entry->isSeparator()) {
                shown << QStringLiteral("  -");
            } else if (entry->text().contains('\t')) {
                // The caption already has the form "caption, tab, key", so it is taken as it is;
                // adding the shortcut would put in a second tab.
                shown << "  " + entry->text();
            } else {
                // toString gives the portable form by default, such as "Ctrl+Shift+S", so the
                // expected text does not depend on the platform or its language.
                shown << "  " + entry->text() + '\t' + entry->shortcut().toString();
            }
            // The entry that opens the submenu is already listed above; its choices follow it, as
            // under "Word Wrap". Only this one level is walked.
            if (entry->menu() != nullptr) {
                for (const QAction* choice : entry->menu()->actions()) {
                    shown << "    " + choice->text() + '\t' + choice->shortcut().toString();
                }
            }
        }
    }
    // Comparing the whole list makes a missing, added, renamed or moved entry fail.
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace kestrelle::qt_testing
