// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

TEST_F(MainWindowTest, UndoAndRedoFollowTheDocumentsHistory) {
    start();
    EXPECT_FALSE(window().menuEnabled("mnuEditUndo"));
    EXPECT_FALSE(window().menuEnabled("mnuEditRedo"));
    EXPECT_FALSE(window().press("Ctrl+Z"));

    documentBox().typeAtCaret("Dear Ann");
    EXPECT_TRUE(window().menuEnabled("mnuEditUndo"));
    EXPECT_FALSE(window().menuEnabled("mnuEditRedo"));

    ASSERT_TRUE(window().press("Ctrl+Z"));
    EXPECT_EQ(main.document().Text(), "");
    EXPECT_FALSE(window().menuEnabled("mnuEditUndo"));
    EXPECT_TRUE(window().menuEnabled("mnuEditRedo"));

    ASSERT_TRUE(window().press("Ctrl+Shift+Z"));
    EXPECT_EQ(main.document().Text(), "Dear Ann");
    EXPECT_EQ(main.DocDirty(), "Y");
    EXPECT_TRUE(window().menuEnabled("mnuEditUndo"));
    EXPECT_FALSE(window().menuEnabled("mnuEditRedo"));

    // A new document has no history; opening the Edit menu shows it too.
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+N");
    window().openMenu("mnuEdit");
    EXPECT_FALSE(window().menuEnabled("mnuEditUndo"));
    EXPECT_FALSE(window().menuEnabled("mnuEditRedo"));
}

// Each edit command is one step back, whatever it did to the selection and its font.
TEST_F(MainWindowTest, CutPasteAndDeleteAreEachOneUndoStep) {
    // Every row starts from "the quick fox" with "quick" selected. Removing the word leaves the
    // spaces on both sides of it, hence the two in "the  fox".
    const struct {
        const char* command;
        const char* entry;
        const char* after;
    } commands[] = {
        {"Cut", "mnuEditCut", "the  fox"},
        {"Paste over the selection", "mnuEditPaste", "the slow fox"},
        {"Delete", "mnuEditDelete", "the  fox"},
    };
    for (const auto& [command, entry, after] : commands) {
        SCOPED_TRACE(command);
        // A new program for each row starts with an empty history, so no step of an earlier row
        // can be undone instead.
        fake::FakePlatform platform;
        editor::frmMain program(platform);
        program.Start();
        fake::FakeRichTextBox& box = platform.window("RTFPrint").richTextBox("RichTextBox1");
        box.typeAtCaret("the quick fox");
        // Offset 4 and length 5 cover "quick", since "the " takes offsets 0 to 3.
        box.select(4, 5);
        platform.clipboard = "slow";
        box.releaseMouseButton();  // Paste follows the clipboard

        ASSERT_TRUE(platform.mainWindow().choose(entry));
        EXPECT_EQ(program.document().Text(), after);
        // A single undo must restore the word. If the paste were kept as a deletion and an
        // insertion, it would stop at "the  fox".
        ASSERT_TRUE(platform.mainWindow().choose("mnuEditUndo"));
        EXPECT_EQ(program.document().Text(), "the quick fox");
    }
}

TEST_F(MainWindowTest, SelectAllSelectsTheWholeDocumentForTheEditCommands) {
    start();
    documentBox().typeAtCaret("one\ntwo");
    // With only a caret there is nothing to copy; checking this first shows that Ctrl+A is what
    // enables the entry.
    ASSERT_FALSE(window().menuEnabled("mnuEditCopy"));

    ASSERT_TRUE(window().press("Ctrl+A"));

    EXPECT_EQ(documentBox().SelText(), "one\ntwo");
    EXPECT_TRUE(window().menuEnabled("mnuEditCopy"));
    window().press("Ctrl+C");
    EXPECT_EQ(desktop.clipboard, "one\ntwo");
}

TEST_F(MainWindowTest, TheStatusBarShowsTheCaretsLineAndColumn) {
    start();
    EXPECT_EQ(window().positionText(), "Ln 1, Col 1");
    // Columns count characters, not bytes: the last word is five bytes but four characters, so the
    // caret after it is in column 5. The third line starts at offset 11, so a selection of 13
    // characters from offset 0 ends two characters into it, in column 3.
    const struct {
        std::function<void(fake::FakeRichTextBox&)> step;
        std::string shown;
    } steps[] = {
        {[](fake::FakeRichTextBox& box) { box.typeAtCaret("Dear Ann,\n\ncaf\xC3\xA9"); },
         "Ln 3, Col 5"},
        {[](fake::FakeRichTextBox& box) { box.select(2, 0); }, "Ln 1, Col 3"},
        {[](fake::FakeRichTextBox& box) { box.select(10, 0); }, "Ln 2, Col 1"},
        {[](fake::FakeRichTextBox& box) { box.select(0, 13); }, "Ln 3, Col 3"},  // its end
    };
    for (const auto& [step, shown] : steps) {
        step(documentBox());
        EXPECT_EQ(window().positionText(), shown);
    }
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+N");
    EXPECT_EQ(window().positionText(), "Ln 1, Col 1");
}

}  // namespace
}  // namespace kestrelle::editor_test
