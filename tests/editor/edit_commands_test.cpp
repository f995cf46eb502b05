// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;

// The three ways to run an edit command: its menu entry, its key and its toolbar button.
struct Way {
    // Ends the test name as well as labelling failures, so it has to be unique among the rows.
    std::string story;
    // Each action returns whether the fake window could carry it out. The tests assert that first,
    // so a missing entry or key fails there and not as a wrong text later.
    std::function<bool(fake::FakeMainWindow&)> cut, copy, paste, del;
};
// Without this GoogleTest would print the parameter as raw bytes, since std::function has no
// printed form.
void PrintTo(const Way& way, std::ostream* out) {
    *out << way.story;
}

// The three helpers bind a name now and receive the window later, because the rows are built
// without a fixture.
const auto entry = [](const char* name) {
    return [name](fake::FakeMainWindow& window) { return window.choose(name); };
};
const auto key = [](const char* shortcut) {
    return [shortcut](fake::FakeMainWindow& window) { return window.press(shortcut); };
};
const auto button = [](std::string_view index) {
    return [index](fake::FakeMainWindow& window) { return window.clickButton(index); };
};

// Each test gets its own fixture, so no clipboard text or selection carries over from one way to
// the next.
class EditCommand : public MainWindowTest, public testing::WithParamInterface<Way> {
protected:
    // "the quick fox", with "quick" selected.
    void selectQuick() {
        documentBox().type("the quick fox");
        // Start and length, counted from zero: "the " takes offsets 0 to 3, so "quick" is 4 to 8.
        documentBox().select(4, 5);
    }
};

TEST_P(EditCommand, CutPutsTheSelectionOnTheClipboardAndRemovesIt) {
    start();
    selectQuick();

    ASSERT_TRUE(GetParam().cut(window()));

    EXPECT_EQ(desktop.clipboard, "quick");
    // Two spaces stay, the ones on either side of "quick".
    EXPECT_EQ(main.document().Text(), "the  fox");
    // The selection is gone, and with it Cut, Copy and Delete.
    for (std::string_view index : {toolbar::kCut, toolbar::kCopy, toolbar::kDelete}) {
        EXPECT_FALSE(window().buttonEnabled(index)) << index;
    }
    for (const char* name : {"mnuEditCut", "mnuEditCopy", "mnuEditDelete"}) {
        EXPECT_FALSE(window().menuEnabled(name)) << name;
    }
}

TEST_P(EditCommand, CopyPutsTheSelectionOnTheClipboardAndLeavesTheDocument) {
    start();
    selectQuick();

    ASSERT_TRUE(GetParam().copy(window()));

    EXPECT_EQ(desktop.clipboard, "quick");
    EXPECT_EQ(main.document().Text(), "the quick fox");
    // Still selected, so Cut or Delete could follow directly.
    EXPECT_EQ(documentBox().SelLength(), 5);
    // The Paste button follows the clipboard only at the next mouse release.
    EXPECT_FALSE(window().buttonEnabled(toolbar::kPaste));
    documentBox().releaseMouseButton();
    EXPECT_TRUE(window().buttonEnabled(toolbar::kPaste));
}

TEST_P(EditCommand, PasteReplacesTheSelectionWithTheClipboardTextInCourierNew10) {
    desktop.clipboard = "slow";  // Paste is offered from the start
    start();
    selectQuick();
    // Gives the selection another font, so that the Courier New found after the paste must come
    // from the paste.
    documentBox().setSelFontName("Times New Roman");
    documentBox().releaseMouseButton();  // the Paste button follows the clipboard

    ASSERT_TRUE(GetParam().paste(window()));

    EXPECT_EQ(main.document().Text(), "the slow fox");
    EXPECT_EQ(documentBox().selFontName(), "Courier New");
    EXPECT_EQ(documentBox().selFontSize(), 10);
    // The first pair comes from start-up and Times New Roman from this test. The paste then sets
    // font and size before it puts in the text.
    EXPECT_THAT(fake::linesAfter(desktop.journal(), "Sel"),
                testing::ElementsAre("FontName RTFPrint.RichTextBox1 = Courier New",
                                     "FontSize RTFPrint.RichTextBox1 = 10",
                                     "FontName RTFPrint.RichTextBox1 = Times New Roman",
                                     "FontName RTFPrint.RichTextBox1 = Courier New",
                                     "FontSize RTFPrint.RichTextBox1 = 10",
                                     "Text RTFPrint.RichTextBox1 = slow"));
}

TEST_P(EditCommand, DeleteRemovesTheSelection) {
    start();
    selectQuick();
    // Taken before the command, to show that Delete, unlike Cut, leaves the clipboard alone.
    const std::string clipboard = desktop.clipboard;

    ASSERT_TRUE(GetParam().del(window()));

    EXPECT_EQ(main.document().Text(), "the  fox");
    EXPECT_EQ(desktop.clipboard, clipboard);
    EXPECT_FALSE(window().buttonEnabled(toolbar::kDelete));
}

// Three ways by four stories give twelve tests, with names ending in /Menu, /Keys or /Toolbar.
INSTANTIATE_TEST_SUITE_P(
    Editor, EditCommand,
    testing::Values(Way{"Menu", entry("mnuEditCut"), entry("mnuEditCopy"), entry("mnuEditPaste"),
                        entry("mnuEditDelete")},
                    Way{"Keys", key("Ctrl+X"), key("Ctrl+C"), key("Ctrl+V"), key("Del")},
                    Way{"Toolbar", button(toolbar::kCut), button(toolbar::kCopy),
                        button(toolbar::kPaste), button(toolbar::kDelete)}),
    [](const auto& info) { return info.param.story; });

TEST_F(MainWindowTest, PasteOfAnEmptyClipboardRemovesTheSelectionAndStillSetsTheFont) {
    start();
    documentBox().type("the quick fox");
    // Six characters, "quick " with its space, so one space is left in "the fox".
    documentBox().select(4, 6);

    // Calls the handler itself, which runs the paste whatever state the menu entry and button are
    // in.
    main.mnuEditPaste_Click();

    EXPECT_EQ(main.document().Text(), "the fox");
    EXPECT_EQ(documentBox().selFontName(), "Courier New");
    EXPECT_EQ(documentBox().selFontSize(), 10);
}

TEST_F(MainWindowTest, CutCopyAndDeleteAreOfferedExactlyWhileTextIsSelected) {
    start();
    documentBox().type("the quick fox");
    // A word, a caret at the start, a caret at the end of the 13 characters, and the whole text.
    // The first pair spells out its type so that the bare braces after it can follow.
    for (const auto& [start, length] : {std::pair{4L, 5L}, {0L, 0L}, {13L, 0L}, {0L, 13L}}) {
        // No mouse release is needed: these commands follow the selection at once, while Paste
        // waits for the release.
        documentBox().select(start, length);
        const bool selected = length > 0;
        for (std::string_view index : {toolbar::kCut, toolbar::kCopy, toolbar::kDelete}) {
            EXPECT_EQ(window().buttonEnabled(index), selected) << index << " " << length;
        }
        for (const char* name : {"mnuEditCut", "mnuEditCopy", "mnuEditDelete"}) {
            EXPECT_EQ(window().menuEnabled(name), selected) << name << " " << length;
        }
    }
}

// A click once marked an unchanged document as changed, so Exit asked about a file nobody
// touched.
TEST_F(MainWindowTest, AMouseReleaseSetsPasteFromTheClipboardAndChangesNothingElse) {
    struct Row {
        std::string clipboard;
        std::string text;
        std::string docDirty;
        bool paste;
        bool saveAndPrint;
    };
    const std::vector<Row> rows{
        {"", "", "N", false, false},       {"clip", "", "N", true, false},
        {"", "   ", "Y", false, false},    {"", "   ", "N", false, false},
        {"clip", "text", "N", true, true}, {"", "\t", "N", false, true},  // a tab is text
    };
    start();
    for (const Row& row : rows) {
        SCOPED_TRACE("clipboard \"" + row.clipboard + "\", text \"" + row.text + "\"");
        documentBox().type(row.text);
        main.setDocDirty(row.docDirty);
        desktop.clipboard = row.clipboard;

        documentBox().releaseMouseButton();

        EXPECT_EQ(window().buttonEnabled(toolbar::kPaste), row.paste);
        EXPECT_EQ(window().menuEnabled("mnuEditPaste"), row.paste);
        EXPECT_EQ(window().buttonEnabled(toolbar::kSave), row.saveAndPrint);
        EXPECT_EQ(window().buttonEnabled(toolbar::kPrint), row.saveAndPrint);
        EXPECT_EQ(main.DocDirty(), row.docDirty);
    }
}

}  // namespace
}  // namespace kestrelle::editor_test
