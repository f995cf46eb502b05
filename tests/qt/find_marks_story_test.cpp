// SPDX-License-Identifier: MIT
// What find shows on real widgets: the count beside the find box and the marks on the matches
// in view, as the text scrolls and changes, and gone with the bar.
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <string>

#include "platform/qt/readable_colour.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

constexpr int kLines = 3000;
constexpr int kWaitMs = 5000;
// "line N has a cat": the cat at the line's end.
constexpr long kCatLength = 3;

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

    platform::qt::PlainTextView& view() { return documentControl().plain(); }
    QLineEdit& findBox() { return *mainWindow().findChild<QLineEdit*>("txtFind"); }
    QString count() { return mainWindow().findChild<QLabel*>("lblFindCount")->text(); }
    std::size_t marks() { return view().marks().size(); }
    // The lines of cats (from 0) that the view shows, first and last: not the empty line
    // after the last line end.
    std::pair<long, long> shownLines() {
        const long last = view()
                              .buffer()
                              .positionOf(view().offsetAt(view().viewport()->rect().bottomRight()))
                              .line;
        return {view().topLine(), std::min(last, kLines - 1L)};
    }
    // Every mark is the cat of a line that shows, and every line that shows has its mark.
    void expectMarksOnShownLinesOnly() {
        const auto [first, last] = shownLines();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return marks() == static_cast<std::size_t>(last - first + 1); }, kWaitMs))
            << marks() << " marks for lines " << first << " to " << last;
        for (const text_buffer::TextRange& mark : view().marks()) {
            EXPECT_GE(mark.from.line, first);
            EXPECT_LE(mark.from.line, last);
            EXPECT_EQ(mark.to.column,
                      static_cast<long>(view().buffer().line(mark.from.line).size()));
            EXPECT_EQ(mark.to.column - mark.from.column, kCatLength);
        }
        EXPECT_GE(platform::qt::contrastRatio(view().markBackground().color(),
                                              view().palette().color(QPalette::Text)),
                  platform::qt::kReadableContrast);
    }
};

TEST_F(FindMarksStory, TheMatchesInViewAreMarkedAsTheTextScrollsAndChangesAndTheBarCounts) {
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&findBox(), "cat");
    expectMarksOnShownLinesOnly();
    EXPECT_LT(marks(), static_cast<std::size_t>(kLines / 10));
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
    const long edited = shownLines().first + 1;
    const long end = static_cast<long>(view().buffer().line(edited).size());
    view().setSelection(text_buffer::TextPosition{edited, end},
                        text_buffer::TextPosition{edited, end});
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Backspace);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return marks() == static_cast<std::size_t>(shownLines().second - shownLines().first);
        },
        kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == QString::number(kLines - 1) + " matches"; },
                                kWaitMs))
        << count().toStdString();

    findBox().setFocus();
    QTest::keyClick(&findBox(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return marks() == 0; }, kWaitMs));
    EXPECT_EQ(count(), "");
}

// A rich text's matches are the rich view's extra selections, and go with the bar too.
TEST_F(FindMarksStory, ARichTextsMatchesInViewAreMarkedToo) {
    main_->openFile(
        writeFile("cats.rtf", "{\\rtf1\\ansi a {\\b cat}\\par concat\\par}").toStdString());
    ASSERT_FALSE(documentControl().showsPlainText());
    QWidget& rich = documentControl().rich();
    rich.setFocus();
    QTest::keyClick(&rich, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&findBox(), "cat");
    const auto marked = [this] {
        QStringList texts;
        for (const QTextEdit::ExtraSelection& mark : documentControl().rich().extraSelections()) {
            texts << mark.cursor.selectedText();
        }
        return texts;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return marked() == QStringList{"cat", "cat"};
        },
        kWaitMs))
        << marked().join(',').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return count() == "1 of 2"; }, kWaitMs))
        << count().toStdString();
    QTest::keyClick(&findBox(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked().isEmpty(); }, kWaitMs));
}

}  // namespace
}  // namespace kestrelle::qt_testing
