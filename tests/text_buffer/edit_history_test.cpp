// SPDX-License-Identifier: MIT
#include "text_buffer/edit_history.h"

#include <gtest/gtest.h>

namespace kestrelle::text_buffer {
namespace {

TEST(EditHistory, EndOfATextCountsItsLines) {
    const struct {
        const char16_t* text;
        TextPosition from, end;
    } cases[] = {
        {u"", {2, 3}, {2, 3}},
        {u"abc", {2, 3}, {2, 6}},
        {u"ab\n", {2, 3}, {3, 0}},
        {u"a\nbc\nd", {2, 3}, {4, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(endOf(c.from, Line(c.text)), c.end) << c.from.column;
}

// An edit after an undo drops the steps that could be redone.
TEST(EditHistory, AnEditAfterUndoDropsTheRedo) {
    EditHistory history;
    // An edit is its position, the text removed and the text inserted.
    history.record({{0, 0}, Line(), Line(u"a")}, EditKind::Other);
    history.record({{0, 1}, Line(), Line(u"b")}, EditKind::Other);
    history.undoStep();
    EXPECT_TRUE(history.canRedo());
    history.record({{0, 1}, Line(), Line(u"c")}, EditKind::Other);
    EXPECT_FALSE(history.canRedo());
    // Steps come back newest first: "c", then "a". The "b" that was undone is gone for good.
    EXPECT_EQ(history.undoStep().front().inserted, Line(u"c"));
    EXPECT_EQ(history.undoStep().front().inserted, Line(u"a"));
    EXPECT_FALSE(history.canUndo());
}

// An empty step must not be kept, or undo would be offered with nothing to do.
TEST(EditHistory, AStepWithoutEditsIsNone) {
    EditHistory history;
    history.beginStep();
    history.endStep();
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.isModified());
}

}  // namespace
}  // namespace kestrelle::text_buffer
