// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/find_count.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using editor::FindCount;
using platform::TextMatch;
using testing::ElementsAre;
using testing::IsEmpty;

// "cat" at 14 (line 2, column 5), "Cat" at 29 (line 2, column 20), and in "concat" at 41.
constexpr const char* kLetter = "Dear Ann,\nthe cat sat on the Cat mat.\nconcat";

// Each test starts with the letter typed, the caret at 0 and the find bar open. The count appears
// only after a pause in typing, so a test reads it through counted() when the pause should pass,
// and from findCount() when the count should already be there or still be empty.
class FindCountStory : public MainWindowTest {
protected:
    void SetUp() override {
        start();
        documentBox().typeAtCaret(kLetter);
        documentBox().select(0, 0);
        window().press("Ctrl+F");
    }
    // The count once typing has paused.
    std::string counted() {
        // Moves the desktop's time on by the pause, which lets a waiting count run; when none is
        // waiting, the text stays as it was.
        desktop.passTime(FindCount::kPauseMs);
        return window().findCount();
    }
    std::vector<TextMatch> marked() { return documentBox().highlightedMatches(); }
    // The file is written and chosen before Ctrl+O, since the dialog takes its answer while the
    // key is handled.
    void open(const std::string& name, const std::string& content) {
        folder.write(name, content);
        desktop.willChooseFile(folder.path(name));
        window().press("Ctrl+O");
    }
};

TEST_F(FindCountStory, TheCountSaysWhichMatchIsSelectedAmongAllOfThem) {
    window().typeInFindBox("cat");
    // Counted once typing pauses; the matches in view are marked at once.
    EXPECT_EQ(window().findCount(), "");
    EXPECT_THAT(marked(),
                ElementsAre(TextMatch{{2, 5}, 3}, TextMatch{{2, 20}, 3}, TextMatch{{3, 4}, 3}));
    EXPECT_EQ(counted(), "1 of 3");

    // A move of the selection is told at once; new options are counted anew.
    const struct {
        const char* story;
        std::function<void()> act;
        const char* count;
    } steps[] = {
        {"Enter", [this] { window().pressEnterInFindBox(); }, "2 of 3"},
        {"Ctrl+G", [this] { window().press("Ctrl+G"); }, "3 of 3"},
        {"Ctrl+G round the end", [this] { window().press("Ctrl+G"); }, "1 of 3"},
        {"Shift+Enter round the start", [this] { window().pressEnterInFindBox(true); }, "3 of 3"},
        {"the caret moved away", [this] { documentBox().select(0, 0); }, "3 matches"},
        {"a selection that is no match", [this] { documentBox().select(14, 2); }, "3 matches"},
        {"a match selected by hand", [this] { documentBox().select(29, 3); }, "2 of 3"},
    };
    // No time passes in these steps, so the new text must come from the matches already counted. A
    // number is given only when the selection is exactly a match: the two characters at 14 are
    // "ca", which starts like one but is too short, so only the total is shown.
    for (const auto& [story, act, count] : steps) {
        act();
        EXPECT_EQ(window().findCount(), count) << story;
    }

    // From "Cat" at 29 the search for the new option would go on to 41 and give "2 of 2"; from the
    // start it selects 14.
    documentBox().select(0, 0);
    window().setMatchCase(true);
    EXPECT_EQ(window().findCount(), "");
    EXPECT_EQ(counted(), "1 of 2");
    EXPECT_THAT(marked(), ElementsAre(TextMatch{{2, 5}, 3}, TextMatch{{3, 4}, 3}));
    window().setWholeWords(true);
    EXPECT_EQ(counted(), "1 of 1");
    documentBox().select(0, 0);
    EXPECT_EQ(window().findCount(), "1 match");
}

TEST_F(FindCountStory, EditsAreCountedAnewAndNoMatchOrNoExpressionIsSaid) {
    window().typeInFindBox("cat");
    ASSERT_EQ(counted(), "1 of 3");
    // The new "Cat, " goes in front of the others and leaves the caret at 5, on no match, so the
    // total is shown without a position.
    documentBox().select(0, 0);
    documentBox().typeAtCaret("Cat, ");
    // The edit makes the old count wrong, so it goes at once and not only when the new one is
    // ready.
    EXPECT_EQ(window().findCount(), "");
    EXPECT_EQ(counted(), "4 matches");
    EXPECT_EQ(marked().front(), (TextMatch{{1, 1}, 3}));
    // Takes out the five characters just typed, which brings back the three matches.
    documentBox().select(0, 5);
    window().choose("mnuEditDelete");
    EXPECT_EQ(counted(), "3 matches");
    EXPECT_EQ(marked().size(), 3u);

    window().typeInFindBox("dog");
    EXPECT_EQ(counted(), "No results");
    EXPECT_THAT(marked(), IsEmpty());

    window().setRegularExpression(true);
    // Fits "ca" at 14, "Ca" at 29, "co" at 38 and "ca" at 41.
    window().typeInFindBox("c[ao]");
    EXPECT_EQ(counted(), "1 of 4");
    window().typeInFindBox("c[ao");
    ASSERT_EQ(window().statusText(), "Not a regular expression: \"c[ao\"");
    // A text that cannot be read as an expression has no count at all, which differs from "No
    // results" for one that was searched. The empty text below is treated the same way.
    EXPECT_EQ(counted(), "");
    EXPECT_THAT(marked(), IsEmpty());

    window().typeInFindBox("");
    EXPECT_EQ(counted(), "");
    EXPECT_THAT(marked(), IsEmpty());
}

TEST_F(FindCountStory, ClosingTheFindBarTakesTheCountAndTheMarksAway) {
    window().typeInFindBox("cat");
    ASSERT_EQ(counted(), "1 of 3");
    window().pressEscapeInFindBar();
    EXPECT_EQ(window().findCount(), "");
    EXPECT_THAT(marked(), IsEmpty());
    // Find Next with the bar hidden still finds, and counts nothing.
    window().press("Ctrl+G");
    // Closing the bar left the match at 14 selected, so the next one is at 29.
    EXPECT_EQ(documentBox().selStart(), 29);
    EXPECT_EQ(counted(), "");
    EXPECT_THAT(marked(), IsEmpty());
    // Shown again, the bar counts its text.
    window().press("Ctrl+F");
    // The marks return before the pause has passed. The match at 29 is still selected, so the
    // count that follows says 2.
    EXPECT_EQ(marked().size(), 3u);
    EXPECT_EQ(counted(), "2 of 3");
}

TEST_F(FindCountStory, EachDocumentIsCountedWhenItIsShown) {
    window().typeInFindBox("cat");
    ASSERT_EQ(counted(), "1 of 3");
    open("other.txt", "a cat\n");
    // Opening a file selects no match in it, so there is a total but no position.
    EXPECT_EQ(counted(), "1 match");
    EXPECT_THAT(marked(), ElementsAre(TextMatch{{1, 3}, 3}));
    // Back on the letter, its own selection at 14 is still there, so its position is given again.
    window().clickTab(0);
    EXPECT_EQ(counted(), "1 of 3");
    EXPECT_EQ(marked().size(), 3u);
}

// The count goes on a piece at a time to the end of a long document, and stops where a text
// matches nearly everywhere.
TEST_F(FindCountStory, ALongDocumentIsCountedToItsEndAndACountPastTheMostStops) {
    std::string longText;
    // This makes kPieceCharacters + 1 lines of two characters, so the first "needle" stands after
    // 2 * kPieceCharacters + 2 characters. A count that stopped after two pieces would find none.
    const long lines = 2 * FindCount::kPieceCharacters / 2 + 1;  // "x\n": two pieces and more
    for (long line = 0; line < lines; ++line) longText += "x\n";
    open("long.txt", longText + "needle needle\nneedle");
    window().typeInFindBox("needle");
    EXPECT_EQ(counted(), "1 of 3");
    // Going back from the first match wraps to the last, which already has its number.
    window().pressEnterInFindBox(true);
    EXPECT_EQ(window().findCount(), "3 of 3");

    std::string wide;
    for (long letter = 0; letter < FindCount::kMostCounted + 10; ++letter) {
        // Breaks the line after each fiftieth y. The line ends are no matches, so there are
        // exactly ten more than the most that are counted.
        wide += letter % 50 == 49 ? "y\n" : "y";
    }
    open("wide.txt", wide);
    window().setRegularExpression(true);
    window().typeInFindBox("y");
    // The plus says that the count stopped at its limit and more may follow; the first match still
    // has a position.
    EXPECT_EQ(counted(), "1 of " + std::to_string(FindCount::kMostCounted) + "+");
    window().pressEnterInFindBox(true);  // round to the last one, past the count
    // The last match lies ten past the limit, so its number is not known and only the total is
    // shown.
    EXPECT_EQ(window().findCount(), std::to_string(FindCount::kMostCounted) + "+ matches");
}

}  // namespace
}  // namespace kestrelle::editor_test
