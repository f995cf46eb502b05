// SPDX-License-Identifier: MIT
#include "text_buffer/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrelle::text_buffer {
namespace {

// Reads the whole text through the public range call, with LF between lines whatever line ends
// were put in, and copies it to a plain string for comparison.
std::u16string wholeText(const TextBuffer& buffer) {
    const Line text = buffer.text({{0, 0}, buffer.end()});
    return {text.begin(), text.end()};
}

TEST(TextBuffer, ReplacesRangesAndGivesWhereTheTextInsertedEnds) {
    const struct {
        const char* story;
        std::u16string before;
        TextRange range;
        std::u16string text;
        std::u16string after;
        TextPosition endsAt;
    } cases[] = {
        {"typed into a line", u"ac", {{0, 1}, {0, 1}}, u"b", u"abc", {0, 2}},
        {"a line broken", u"ab", {{0, 1}, {0, 1}}, u"\n", u"a\nb", {1, 0}},
        {"lines joined", u"a\nb", {{0, 1}, {1, 0}}, u"", u"ab", {0, 1}},
        {"CR LF and a lone CR inserted", u"", {{0, 0}, {0, 0}}, u"a\r\nb\rc", u"a\nb\nc", {2, 1}},
        {"across lines", u"one\ntwo\nthree", {{0, 1}, {2, 2}}, u"X\nY", u"oX\nYree", {1, 1}},
        {"past the end, clamped", u"ab", {{0, 5}, {3, 9}}, u"!", u"ab!", {0, 3}},
        {"the whole text", u"a\nb", {{0, 0}, {1, 1}}, u"", u"", {0, 0}},
    };
    for (const auto& c : cases) {
        TextBuffer buffer;
        buffer.setText(c.before);
        EXPECT_EQ(buffer.replace(c.range, c.text), c.endsAt) << c.story;
        EXPECT_EQ(wholeText(buffer), c.after) << c.story;
        // A line end counts as one unit, also where CR LF was inserted.
        EXPECT_EQ(buffer.length(), static_cast<long>(c.after.size())) << c.story;
    }
}

// Told once the history holds the edit too: a listener may ask whether the text is modified.
TEST(TextBuffer, TellsWhichLinesEachEditChanged) {
    TextBuffer buffer;
    std::vector<LineChange> changes;
    std::vector<bool> undoable;
    // The listener asks the buffer's history while the edit is still being reported, so it must
    // already be up to date at that moment.
    buffer.setChangeListener([&](const LineChange& change) {
        changes.push_back(change);
        undoable.push_back(buffer.history().canUndo());
    });
    buffer.setText(u"a\nb\nc");
    buffer.replace({{1, 0}, {1, 0}}, u"x");
    buffer.replace({{0, 1}, {2, 0}}, u"");
    buffer.replace({{0, 0}, {0, 0}}, u"1\n2\n");
    // First line, lines removed, lines inserted. An empty buffer has one line, so setText swaps
    // one for three. Joining "a", "xb" and "c" into "ac" touches all three and leaves one, though
    // part of the first and last stays.
    const std::vector<std::tuple<long, long, long>> expected{
        {0, 1, 3}, {1, 1, 1}, {0, 3, 1}, {0, 1, 3}};
    // The loop indexes both vectors, so a different number of changes must end the test here.
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(std::tuple(changes[i].first, changes[i].removed, changes[i].inserted),
                  expected[i])
            << i;
        // Only the first change, from setText, can't be undone.
        EXPECT_EQ(undoable[i], i > 0) << i;
    }
}

// Undo puts the text back and the caret after what it put back; redo does the edit again.
TEST(TextBuffer, UndoAndRedoWalkTheHistory) {
    TextBuffer buffer;
    buffer.setText(u"one two");
    const TextPosition afterInsert = buffer.replace({{0, 3}, {0, 3}}, u",\nthree");
    buffer.replace({{0, 0}, {0, 3}}, u"1");
    EXPECT_EQ(wholeText(buffer), u"1,\nthree two");
    // "one" is put back in place of "1", so the caret goes after it, at column 3. The next undo
    // only removes text, and its caret stays where the insertion began.
    EXPECT_EQ(buffer.undo(), (TextPosition{0, 3}));
    EXPECT_EQ(wholeText(buffer), u"one,\nthree two");
    EXPECT_EQ(buffer.undo(), (TextPosition{0, 3}));
    EXPECT_EQ(wholeText(buffer), u"one two");
    EXPECT_FALSE(buffer.history().canUndo());
    EXPECT_EQ(buffer.redo(), afterInsert);
    EXPECT_EQ(buffer.redo(), (TextPosition{0, 1}));
    EXPECT_EQ(wholeText(buffer), u"1,\nthree two");
    EXPECT_FALSE(buffer.history().canRedo());
}

// Characters typed one after another are one step, as the user sees a word typed.
TEST(TextBuffer, ATypingRunIsOneStep) {
    // Each row sets at most one flag, and that event must end the run of "a" and "b", so that one
    // undo takes back just the "c". With no flag, the undo takes all three.
    const struct {
        const char* story;
        bool savedBetween;
        bool caretMoved;
        bool lineBroken;
        std::u16string afterOneUndo;
    } cases[] = {
        {"one run", false, false, false, u""},
        {"saved in between", true, false, false, u"ab"},
        {"typed elsewhere", false, true, false, u"ab"},
        {"a line broken", false, false, true, u"ab\n"},
    };
    for (const auto& c : cases) {
        TextBuffer buffer;
        TextPosition caret = buffer.replace({{0, 0}, {0, 0}}, u"a", EditKind::Typing);
        caret = buffer.replace({caret, caret}, u"b", EditKind::Typing);
        // Saving has to end the run: a "c" joined to the saved step would leave no undo that stops
        // at the saved text.
        if (c.savedBetween) buffer.history().markUnmodified();
        // The line break itself is typed at the caret, yet the undo leaves it in place, so the "c"
        // after it starts a new step.
        if (c.lineBroken) caret = buffer.replace({caret, caret}, u"\n", EditKind::Typing);
        if (c.caretMoved) caret = {0, 0};
        buffer.replace({caret, caret}, u"c", EditKind::Typing);
        buffer.undo();
        EXPECT_EQ(wholeText(buffer), c.afterOneUndo) << c.story;
    }
}

TEST(TextBuffer, OneStepGathersEditsAndNests) {
    TextBuffer buffer;
    buffer.setText(u"abc");
    buffer.history().beginStep();
    buffer.replace({{0, 0}, {0, 1}}, u"A");
    buffer.history().beginStep();
    buffer.replace({{0, 2}, {0, 3}}, u"C\nD");
    // Ends the inner step only; the outer stays open, so the "-" still belongs to it. A step is
    // complete when its first beginStep has its endStep.
    buffer.history().endStep();
    buffer.replace({{0, 1}, {0, 1}}, u"-", EditKind::Typing);
    buffer.history().endStep();
    // Made after the outer step ended, hence a step of its own and the first to be undone.
    buffer.replace({{1, 1}, {1, 1}}, u"!");
    EXPECT_EQ(wholeText(buffer), u"A-bC\nD!");
    buffer.undo();
    EXPECT_EQ(wholeText(buffer), u"A-bC\nD");
    buffer.undo();
    EXPECT_EQ(wholeText(buffer), u"abc");
    EXPECT_FALSE(buffer.history().canUndo());
}

// Undo back to the saved point is unmodified again; an edit after undoing past it loses it.
TEST(TextBuffer, TheSavedPointFollowsTheHistory) {
    TextBuffer buffer;
    buffer.setText(u"text");
    EXPECT_FALSE(buffer.history().isModified());
    buffer.replace({{0, 0}, {0, 0}}, u"1");
    EXPECT_TRUE(buffer.history().isModified());
    buffer.history().markUnmodified();
    buffer.replace({{0, 0}, {0, 0}}, u"2");
    EXPECT_TRUE(buffer.history().isModified());
    buffer.undo();
    EXPECT_FALSE(buffer.history().isModified());
    // Going back beyond the saved point is a change too: the text is now "text", while "1text" was
    // saved.
    buffer.undo();
    EXPECT_TRUE(buffer.history().isModified());
    buffer.redo();
    EXPECT_FALSE(buffer.history().isModified());
    // Back to before the saved point, so that the edit below drops the redo that led to it.
    // Undoing that edit gives "text" again, and no number of steps reaches "1text", so the buffer
    // stays modified.
    buffer.undo();
    buffer.replace({{0, 0}, {0, 0}}, u"3");  // the saved state is no longer in the history
    buffer.undo();
    EXPECT_TRUE(buffer.history().isModified());
    // A new text starts afresh: it counts as saved and has no history.
    buffer.setText(u"new");
    EXPECT_FALSE(buffer.history().isModified());
    EXPECT_FALSE(buffer.history().canUndo());
}

TEST(TextBuffer, ASnapshotStaysAsTakenAndTheRevisionCountsEdits) {
    TextBuffer buffer;
    buffer.setText(u"first\nsecond");
    // Taken before the edit, it must not see it, while a snapshot taken afterwards does.
    const TextSnapshot taken = buffer.snapshot();
    const auto revision = buffer.revision();
    buffer.replace({{1, 0}, {1, 6}}, u"2nd");
    // Only growth is checked: callers can compare revisions but shouldn't count on a step of one.
    EXPECT_GT(buffer.revision(), revision);
    EXPECT_EQ(taken.utf8(0), "first\nsecond");
    EXPECT_EQ(buffer.snapshot().utf8(0), "first\n2nd");
}

}  // namespace
}  // namespace kestrelle::text_buffer
