// SPDX-License-Identifier: MIT
#include <QMainWindow>
#include <QTabBar>
#include <QTest>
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

}  // namespace
}  // namespace kestrelle::qt_testing
