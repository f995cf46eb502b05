// SPDX-License-Identifier: MIT
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QTest>

#include "modal_answer.h"
#include "platform/qt/plain_text_view.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

// Two files opened side by side, as the user meets them: a tab each, the keys and a click move
// between them, each keeps its own text and undo history, and the tab's close button closes one.
class DocumentTabsStory : public ProgramFixture {
protected:
    QTabBar& tabs() { return *mainWindow().findChild<QTabBar*>("DocumentTabs"); }
    platform::qt::PlainTextView& document() { return documentControl().plain(); }
};

TEST_F(DocumentTabsStory, EachFileOpensInATabOfItsOwnAndKeepsItsOwnHistory) {
    main_->openFile(writeFile("first.txt", "first text").toStdString());
    EXPECT_FALSE(tabs().isVisible());  // one document: the title names it
    main_->openFile(writeFile("second.txt", "second text").toStdString());
    ASSERT_TRUE(tabs().isVisible());
    ASSERT_EQ(tabs().count(), 2);
    EXPECT_EQ(tabs().tabText(1), "second.txt");
    EXPECT_EQ(tabs().tabToolTip(1), folder_.filePath("second.txt"));
    EXPECT_EQ(mainWindow().windowTitle(), "second.txt \u2014 Kestrelle v1.2");

    QTest::keyClick(&document(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&document(), "!");
    EXPECT_EQ(tabs().tabText(1), "*second.txt");
    QTest::keyClick(&document(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs().currentIndex(), 0);
    QTest::keyClick(&document(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs().currentIndex(), 1) << "Ctrl+Tab";
    QTest::keyClick(&document(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs().currentIndex(), 0) << "Ctrl+Shift+Tab";
    EXPECT_EQ(document().toPlainText(), "first text");
    EXPECT_FALSE(document().canUndo());

    QTest::mouseClick(&tabs(), Qt::LeftButton, {}, tabs().tabRect(1).center());
    EXPECT_EQ(document().toPlainText(), "second text!");
    QTest::keyClick(&document(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(document().toPlainText(), "second text");
    EXPECT_EQ(tabs().tabText(1), "second.txt");  // back at the text saved

    QTest::mouseClick(tabs().tabButton(1, QTabBar::RightSide), Qt::LeftButton);
    EXPECT_EQ(document().toPlainText(), "first text");
    EXPECT_FALSE(tabs().isVisible());
}

// The close box with two documents unsaved: one window lists both, ticked; Save writes the one
// with a file in place and asks where the new one goes, and a cancel there keeps the program.
TEST_F(DocumentTabsStory, TheCloseBoxListsEveryUnsavedDocumentAndACancelledSaveKeepsTheProgram) {
    main_->openFile(writeFile("first.txt", "first text").toStdString());
    QTest::keyClicks(&document(), "typed ");
    QTest::keyClick(&document(), Qt::Key_N, Qt::ControlModifier);
    QTest::keyClicks(&document(), "a new note");
    QStringList listed;
    answerNextModal([&listed](QWidget& window) {
        auto& list = *window.findChild<QListWidget*>("lstUnsaved");
        for (int row = 0; row < list.count(); ++row) {
            listed << list.item(row)->text() +
                          (list.item(row)->checkState() == Qt::Checked ? " ticked" : "");
        }
        answerNextModal([](QWidget& saveDialog) { static_cast<QDialog&>(saveDialog).reject(); });
        QTest::keyClick(&window, Qt::Key_Return);  // Save, the default
    });

    EXPECT_FALSE(mainWindow().close());
    EXPECT_EQ(listed, QStringList({"first.txt ticked", "Untitled ticked"}));
    EXPECT_EQ(readFile("first.txt"), "typed first text");
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(tabs().tabText(0), "first.txt");
    EXPECT_EQ(tabs().tabText(1), "*Untitled");
    EXPECT_EQ(document().toPlainText(), "a new note");
}

}  // namespace
}  // namespace kestrelle::qt_testing
