// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

// "cat" starts at 14, "Cat" at 29, and the "cat" inside "concat" at 41. The three lines start at
// 0, 10 and 38. The offsets expected below come from these, so a change to this text shifts them.
constexpr const char* kLetter = "Dear Ann,\nthe cat sat on the Cat mat.\nconcat";

class FindCommand : public MainWindowTest {
protected:
    // The caret goes back to 0 after the typing; left at the end, at 44, the first search would
    // have to wrap to reach a match.
    void SetUp() override {
        start();
        documentBox().typeAtCaret(kLetter);
        documentBox().select(0, 0);
    }
    std::string selected() { return documentBox().SelText(); }
    long selStart() { return documentBox().selStart(); }
};

TEST_F(FindCommand, CtrlFShowsTheFindBarThatFindsTheTextAsItIsTyped) {
    ASSERT_TRUE(window().press("Ctrl+F"));
    EXPECT_TRUE(window().findBarShown());
    EXPECT_FALSE(window().findBarReplacing());

    // The match grows with the text, and stays where it is while it still matches.
    const struct {
        const char* typed;
        long start;
        const char* selection;
    } steps[] = {
        {"t", 10, "t"}, {"th", 10, "th"}, {"the C", 10, "the c"}, {"the Cat m", 25, "the Cat m"}};
    // The steps build on each other. "Dear Ann," has no t, so "t" lands at 10; "the C" still fits
    // "the c" there, as case is ignored. "the Cat m" fails at 10, where "the cat s" stands, so the
    // match moves on to 25.
    for (const auto& [typed, start, selection] : steps) {
        window().typeInFindBox(typed);
        EXPECT_EQ(selStart(), start) << typed;
        EXPECT_EQ(selected(), selection) << typed;
    }
    EXPECT_EQ(window().statusText(), "Press F1 to get Help");

    // A text that is not found must leave the last match selected, not clear it or move the caret.
    window().typeInFindBox("dog");
    EXPECT_EQ(window().statusText(), "Cannot find \"dog\"");
    EXPECT_EQ(selected(), "the Cat m");

    window().pressEscapeInFindBar();
    EXPECT_FALSE(window().findBarShown());
}

// Enter and Shift+Enter in the find box, Ctrl+G and Ctrl+Shift+G in the document.
TEST_F(FindCommand, FindNextAndPreviousGoRoundTheDocumentAndSaySo) {
    window().press("Ctrl+F");
    window().typeInFindBox("cat");
    // The steps below count from this match, so the test stops here if the first search went
    // elsewhere.
    ASSERT_EQ(selStart(), 14);

    const struct {
        const char* how;
        std::function<void()> act;
        long start;
        const char* status;
    } steps[] = {
        {"Enter", [this] { window().pressEnterInFindBox(); }, 29, "Press F1 to get Help"},
        {"Ctrl+G", [this] { window().press("Ctrl+G"); }, 41, "Press F1 to get Help"},
        {"Ctrl+G at the end", [this] { window().press("Ctrl+G"); }, 14, "Search wrapped"},
        {"Shift+Enter at the start", [this] { window().pressEnterInFindBox(true); }, 41,
         "Search wrapped"},
        {"Ctrl+Shift+G", [this] { window().press("Ctrl+Shift+G"); }, 29, "Press F1 to get Help"},
    };
    // The order of the rows matters, since each act starts from the match the last one left: 14,
    // 29, 41, round to 14, back round to 41, then 29. "Search wrapped" belongs to the step that
    // passed an end; the next step that does not wrap must bring the usual text back.
    for (const auto& [how, act, start, status] : steps) {
        act();
        EXPECT_EQ(selStart(), start) << how;
        EXPECT_EQ(window().statusText(), status) << how;
    }
}

// Match case drops "Cat" at 29. Whole words drops 41, because an n stands right before that "cat".
// With both, only 14 is left.
TEST_F(FindCommand, MatchCaseAndWholeWordsNarrowTheSearch) {
    window().press("Ctrl+F");
    const struct {
        bool matchCase, wholeWords;
        std::vector<long> starts;  // found one after another from the start
    } cases[] = {
        {false, false, {14, 29, 41}},
        {true, false, {14, 41}},
        {false, true, {14, 29}},
        {true, true, {14}},
    };
    for (const auto& [matchCase, wholeWords, starts] : cases) {
        SCOPED_TRACE(std::to_string(matchCase) + std::to_string(wholeWords));
        window().setMatchCase(matchCase);
        window().setWholeWords(wholeWords);
        // The selection left by the previous row would otherwise decide where this search begins.
        documentBox().select(0, 0);
        window().typeInFindBox("cat");
        std::vector<long> found{selStart()};
        // The loop takes only as many steps as there are expected starts. A missing match shows as
        // a repeated or wrong start in the list, and an extra one keeps the next Ctrl+G from
        // wrapping. For the row with one match the loop does not run, and that Ctrl+G wraps to the
        // same match.
        while (found.size() < starts.size()) {
            window().press("Ctrl+G");
            found.push_back(selStart());
        }
        EXPECT_EQ(found, starts);
        window().press("Ctrl+G");
        EXPECT_EQ(window().statusText(), "Search wrapped");
    }
}

// kLetter: "Dear Ann,\nthe cat sat on the Cat mat.\nconcat"
TEST_F(FindCommand, ARegularExpressionFindsWhatItDescribesAndOneThatIsNoneIsSaid) {
    window().press("Ctrl+F");
    window().setRegularExpression(true);
    // With case ignored the expression fits "cat" at 14, "sat" at 18, "Cat" at 29, "mat" at 33 and
    // "cat" at 41.
    window().typeInFindBox("[cms]at");
    EXPECT_EQ(selStart(), 14);
    window().pressEnterInFindBox();
    EXPECT_EQ(selected(), "sat");
    window().pressEnterInFindBox();
    EXPECT_EQ(selected(), "Cat");
    // Changing the option searches again from the selected match. "Cat" no longer fits, so the
    // selection moves on to "mat" without a key pressed.
    window().setMatchCase(true);
    EXPECT_EQ(selected(), "mat");

    // The class is never closed, so nothing can be searched: the status bar says so and the
    // selection stays on "mat".
    window().typeInFindBox("[cms");
    EXPECT_EQ(window().statusText(), "Not a regular expression: \"[cms\"");
    EXPECT_EQ(selected(), "mat");
    window().pressEscapeInFindBar();
    EXPECT_EQ(window().statusText(), "Press F1 to get Help");

    // The same text, not read as an expression, is only looked for.
    window().press("Ctrl+F");
    window().setRegularExpression(false);
    window().typeInFindBox("[cms]at");
    EXPECT_EQ(window().statusText(), "Cannot find \"[cms]at\"");
}

// What the search said goes with the bar, or with the text it searched.
TEST_F(FindCommand, CannotFindGoesWhenTheBarClosesOrTheDocumentChanges) {
    const struct {
        const char* story;
        std::function<void()> act;
    } stories[] = {
        {"Escape", [this] { window().pressEscapeInFindBar(); }},
        {"a key typed", [this] { documentBox().typeAtCaret("x"); }},
        {"Undo", [this] { window().choose("mnuEditUndo"); }},
        {"another document", [this] { window().press("Ctrl+N"); }},
    };
    // The rows share one window, so Ctrl+F comes first in each turn to bring back a bar that
    // Escape closed. The x typed in the second row gives Undo something to take back, and the new
    // document comes last because it replaces the letter on screen.
    for (const auto& [story, act] : stories) {
        window().press("Ctrl+F");
        window().typeInFindBox("dog");
        // Without this check a row could pass although the message had never been shown.
        ASSERT_EQ(window().statusText(), "Cannot find \"dog\"") << story;
        act();
        EXPECT_EQ(window().statusText(), "Press F1 to get Help") << story;
    }
    // Other texts of the status bar stay.
    window().setStatusText("Printing Current Document");
    window().press("Ctrl+F");
    window().pressEscapeInFindBar();
    EXPECT_EQ(window().statusText(), "Printing Current Document");
}

TEST_F(FindCommand, TheSelectedTextBecomesTheTextToFind) {
    documentBox().select(14, 3);
    window().press("Ctrl+F");
    EXPECT_EQ(window().findRequest().text, "cat");
    window().press("Ctrl+G");
    EXPECT_EQ(selStart(), 29);
    // A selection over a line end is no text to find: the box keeps its own.
    documentBox().select(5, 10);
    // The ten characters from 5 are "Ann,\nthe c", which cross the line end at 9.
    window().press("Ctrl+F");
    EXPECT_EQ(window().findRequest().text, "cat");
}

// No text has been typed or selected for the search, so Ctrl+G opens the bar to ask for one and
// leaves the caret alone.
TEST_F(FindCommand, FindNextWithNothingToFindShowsTheFindBar) {
    ASSERT_TRUE(window().press("Ctrl+G"));
    EXPECT_TRUE(window().findBarShown());
    EXPECT_EQ(selStart(), 0);
    EXPECT_EQ(selected(), "");
}

TEST_F(FindCommand, ReplaceChangesTheMatchThenFindsTheNext) {
    ASSERT_TRUE(window().press("Ctrl+H"));
    EXPECT_TRUE(window().findBarReplacing());
    window().typeInFindBox("cat");
    window().setWholeWords(true);
    window().typeInReplaceBox("dog");
    // Clears the flag after the typing in SetUp, so that the "Y" expected below can only come from
    // the replacement.
    main.setDocDirty("N");

    // Typing in the find box already selected the match at 14, so this Enter replaces it and then
    // selects the one at 29.
    window().pressEnterInReplaceBox();
    EXPECT_EQ(main.document().Text(), "Dear Ann,\nthe dog sat on the Cat mat.\nconcat");
    EXPECT_EQ(selStart(), 29);
    EXPECT_EQ(main.DocDirty(), "Y");
    EXPECT_TRUE(window().menuEnabled("mnuEditUndo"));

    // This one replaces "Cat" with "dog" as typed, without taking over the capital. "concat" holds
    // no whole word "cat", so the Enter after it finds nothing and leaves the text as it is.
    window().pressEnterInReplaceBox();
    window().pressEnterInReplaceBox();  // no match left to replace
    EXPECT_EQ(main.document().Text(), "Dear Ann,\nthe dog sat on the dog mat.\nconcat");
    EXPECT_EQ(window().statusText(), "Cannot find \"cat\"");
}

TEST_F(FindCommand, ReplaceAllIsOneUndoStepAndSaysHowManyItReplaced) {
    window().press("Ctrl+H");
    window().typeInFindBox("cat");
    window().typeInReplaceBox("dog");

    window().clickReplaceAll();
    EXPECT_EQ(main.document().Text(), "Dear Ann,\nthe dog sat on the dog mat.\ncondog");
    EXPECT_EQ(window().statusText(), "Replaced 3 occurrences");

    // One undo must bring back the three places together; with a step for each, two would still
    // read "dog".
    window().press("Ctrl+Z");
    EXPECT_EQ(main.document().Text(), kLetter);

    // The replace box still holds "dog". One match checks the singular wording, and the text that
    // is missing checks that the message is "Cannot find" and not a count of zero.
    window().typeInFindBox("Ann");
    window().clickReplaceAll();
    EXPECT_EQ(window().statusText(), "Replaced 1 occurrence");
    window().typeInFindBox("bird");
    window().clickReplaceAll();
    EXPECT_EQ(window().statusText(), "Cannot find \"bird\"");
}

TEST_F(FindCommand, FindAndReplaceDoNothingHarmfulOnABlankDocument) {
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+N");
    window().press("Ctrl+H");
    window().typeInFindBox("cat");
    window().clickReplaceAll();
    window().pressEnterInReplaceBox();
    window().press("Ctrl+Shift+G");
    // With no match there is nothing to replace, so the text stays empty and the document must not
    // count as changed.
    EXPECT_EQ(main.document().Text(), "");
    EXPECT_EQ(main.DocDirty(), "N");
    EXPECT_EQ(window().statusText(), "Cannot find \"cat\"");
}

TEST_F(FindCommand, GoToLineAsksALineOfTheDocumentAndPutsTheCaretThere) {
    documentBox().select(12, 0);
    // The answer is set before the key is pressed, because the question is asked and answered
    // while the command runs.
    desktop.willTypeNumber(3);
    ASSERT_TRUE(window().press("Ctrl+L"));
    ASSERT_EQ(desktop.numberQuestions().size(), 1u);
    const platform::NumberQuestion& asked = desktop.numberQuestions().front();
    EXPECT_EQ(asked.caption, "Go to Line");
    EXPECT_EQ(asked.prompt, "Line number (1 - 3):");
    EXPECT_EQ(asked.value, 2);
    EXPECT_EQ(asked.minimum, 1);
    EXPECT_EQ(asked.maximum, 3);
    EXPECT_EQ(selStart(), 38);
    EXPECT_EQ(window().positionText(), "Ln 3, Col 1");

    desktop.willCancelNumber();
    window().choose("mnuEditGoToLine");
    EXPECT_EQ(selStart(), 38);
}

// Built on the plain fixture, so nothing is typed and the document is still unchanged at the end,
// which zooming must not alter.
TEST_F(MainWindowTest, ZoomStepsTheScreensSizeOfTheTextOnly) {
    start();
    const struct {
        const char* key;
        int zoom;
    } steps[] = {{"Ctrl++", 110}, {"Ctrl++", 125}, {"Ctrl+-", 110}, {"Ctrl+0", 100}, {"Ctrl+-", 90},
                 {"Ctrl+-", 80},  {"Ctrl+-", 67},  {"Ctrl+-", 50},  {"Ctrl+-", 50}};
    // Each row goes on from the zoom before it. Ctrl+0 returns to 100 from any step, and the
    // repeated 50 shows that the lowest step holds.
    for (const auto& [key, zoom] : steps) {
        ASSERT_TRUE(window().press(key));
        EXPECT_EQ(documentBox().zoom(), zoom) << key;
        EXPECT_EQ(window().statusText(), "Zoom " + std::to_string(zoom) + "%") << key;
    }
    // Twenty presses are more than the steps from 50 up to 300, so the later ones check that the
    // highest step holds too.
    for (int i = 0; i < 20; ++i) window().press("Ctrl++");
    EXPECT_EQ(documentBox().zoom(), 300);
    EXPECT_EQ(main.DocDirty(), "N");
}

}  // namespace
}  // namespace kestrelle::editor_test
