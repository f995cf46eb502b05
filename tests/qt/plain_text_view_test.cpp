// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/qt/plain_text_view.h"

namespace kestrelle::platform::qt {
namespace {

constexpr long kPiece = PlainTextLayout::kPieceUnits;

// Words over several of the pieces that the view lays a long line out by.
QString longLine() {
    QString line;
    while (line.size() < 3 * kPiece + 500) line += QStringLiteral("word ");
    return line;
}

class PlainTextViewTest : public testing::Test {
protected:
    PlainTextViewTest() {
        view_.resize(400, 300);
        view_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view_));
        view_.setPlainText(QStringLiteral("first\n") + longLine() + QStringLiteral("\nlast"));
    }

    // Places in the long line: samples, and either side of each piece's border.
    std::vector<long> places() const {
        std::vector<long> offsets;
        for (long at = 0; at < longLine().size(); at += 331) offsets.push_back(kLineStart + at);
        for (long border = kPiece; border < longLine().size(); border += kPiece) {
            for (const long near : {border - 1, border, border + 1}) {
                offsets.push_back(kLineStart + near);
            }
        }
        std::sort(offsets.begin(), offsets.end());
        return offsets;
    }
    void moveTo(long offset) {
        view_.setSelection(offset, offset);
        view_.ensureCursorVisible();
    }

    static constexpr long kLineStart = 6;  // after "first\n"
    PlainTextView view_{nullptr};
};

// Wrapped, a long line's places run on row after row, and unwrapped left to right, across its
// pieces too; each is found again where the caret is drawn.
TEST_F(PlainTextViewTest, EveryPlaceOfALongLineIsFoundWhereItIsDrawn) {
    for (const WrapMode mode : {WrapMode::WindowWidth, WrapMode::None}) {
        view_.setWrapMode(mode);
        std::optional<QRect> before;
        int beforeScroll = 0;
        for (const long offset : places()) {
            moveTo(offset);
            const QRect caret = view_.cursorRect();
            ASSERT_TRUE(view_.viewport()->rect().contains(caret.center())) << offset;
            EXPECT_EQ(view_.offsetAt(caret.center()), offset) << offset;
            if (before && mode == WrapMode::None) {
                EXPECT_EQ(caret.y(), before->y()) << offset;
                EXPECT_GT(caret.x() + view_.horizontalScrollBar()->value(),
                          before->x() + beforeScroll)
                    << offset;
            }
            before = caret;
            beforeScroll = view_.horizontalScrollBar()->value();
        }
    }
}

// Down and Up over the rows of a wrapped line come back to the place they left.
TEST_F(PlainTextViewTest, DownAndUpOverWrappedRowsComeBackToTheSamePlace) {
    for (const long offset : places()) {
        moveTo(offset);
        QTest::keyClick(&view_, Qt::Key_Down);
        EXPECT_GT(view_.position(), offset) << offset;
        QTest::keyClick(&view_, Qt::Key_Up);
        EXPECT_EQ(view_.position(), offset) << offset;
    }
}

// The view's own accessible text answers from the buffer and edits it.
TEST_F(PlainTextViewTest, AScreenReaderReadsAndEditsTheText) {
    view_.setPlainText(QStringLiteral("one two\nthree"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&view_);
    ASSERT_NE(node, nullptr);
    QAccessibleTextInterface* text = node->textInterface();
    QAccessibleEditableTextInterface* editable = node->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(node->role(), QAccessible::EditableText);
    EXPECT_EQ(text->characterCount(), 13);
    EXPECT_EQ(text->text(4, 11), QStringLiteral("two\nthr"));
    text->setSelection(0, 4, 7);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(4, 7));
    editable->replaceText(8, 13, QStringLiteral("four"));
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("one two\nfour"));
}

}  // namespace
}  // namespace kestrelle::platform::qt
