// SPDX-License-Identifier: MIT
// What find shows on real widgets: the count beside the find box and the marks on the matches
// in view, as the text scrolls and changes, and gone with the bar.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <string>

#include "platform/qt/readable_colour.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

constexpr int kLines = 3000;
constexpr int kWaitMs = 5000;

class FindMarksStory : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        std::string text;
        for (int line = 1; line <= kLines; ++line) {
            text += "line " + std::to_string(line) + " has a cat\n";
        }
        main_->openFile(writeFile("cats.txt", text).toStdString());
    }

    QPlainTextEdit& view() { return documentControl().plain(); }
    QLineEdit& findBox() { return *mainWindow().findChild<QLineEdit*>("txtFind"); }
    QString count() { return mainWindow().findChild<QLabel*>("lblFindCount")->text(); }
    QList<QTextEdit::ExtraSelection> marks() { return view().extraSelections(); }
    // The lines of cats (from 0) that the view shows, first and last: not the empty line
    // after the last line end.
    std::pair<int, int> shownLines() {
        const QRect area = view().viewport()->rect();
        return {view().cursorForPosition(area.topLeft()).blockNumber(),
                std::min(view().cursorForPosition(area.bottomRight()).blockNumber(), kLines - 1)};
    }
    // Every mark is a "cat" on a line that shows, and every line that shows has its mark.
    void expectMarksOnShownLinesOnly() {
        const auto [first, last] = shownLines();
        ASSERT_TRUE(QTest::qWaitFor([&] { return marks().size() == last - first + 1; }, kWaitMs))
            << marks().size() << " marks for lines " << first << " to " << last;
        for (const QTextEdit::ExtraSelection& mark : marks()) {
            EXPECT_EQ(mark.cursor.selectedText(), "cat");
            EXPECT_GE(mark.cursor.blockNumber(), first);
            EXPECT_LE(mark.cursor.blockNumber(), last);
            EXPECT_GE(platform::qt::contrastRatio(mark.format.background().color(),
                                                  view().palette().color(QPalette::Text)),
                      platform::qt::kReadableContrast);
        }
    }
};

TEST_F(FindMarksStory, TheMatchesInViewAreMarkedAsTheTextScrollsAndChangesAndTheBarCounts) {
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&findBox(), "cat");
    expectMarksOnShownLinesOnly();
    EXPECT_LT(marks().size(), kLines / 10);
    const QString all = QString::number(kLines);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == "1 of " + all; }, kWaitMs))
        << count().toStdString();
    QTest::keyClick(&findBox(), Qt::Key_Return);
    EXPECT_EQ(count(), "2 of " + all);

    view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
    ASSERT_EQ(shownLines().second, kLines - 1);
    expectMarksOnShownLinesOnly();
    view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum() / 2);
    expectMarksOnShownLinesOnly();

    // An edit on a line in view: its mark goes, and the count follows once typing pauses.
    const QTextBlock shown = view().document()->findBlockByNumber(shownLines().first + 1);
    QTextCursor caret(shown);
    caret.movePosition(QTextCursor::EndOfBlock);
    view().setTextCursor(caret);
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Backspace);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return marks().size() == shownLines().second - shownLines().first; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == QString::number(kLines - 1) + " matches"; },
                                kWaitMs))
        << count().toStdString();

    findBox().setFocus();
    QTest::keyClick(&findBox(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return marks().isEmpty(); }, kWaitMs));
    EXPECT_EQ(count(), "");
}

}  // namespace
}  // namespace kestrelle::qt_testing
