// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "main_window_fixture.h"
#include "platform/message_box.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class OpenDocuments : public MainWindowTest {
protected:
    std::vector<std::string> tabCaptions() {
        std::vector<std::string> captions;
        for (const platform::DocumentTab& tab : window().documentTabs())
            captions.push_back(tab.caption);
        return captions;
    }
    void open(const std::string& path) {
        desktop.willChooseFile(path);
        window().press("Ctrl+O");
    }
};

// Every Open once replaced the document: comparing two files, or a note kept open while
// looking something up, was impossible, and New or Open threw unsaved text away after a No.
TEST_F(OpenDocuments, NewAndOpenPutEachDocumentInATabOfItsOwnAndEachKeepsItsText) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    documentBox().typeAtCaret("draft");
    window().press("Ctrl+N");
    EXPECT_EQ(main.document().Text(), "");
    open(folder.path("letter.txt"));

    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_THAT(tabCaptions(), ElementsAre("*Untitled", "letter.txt"));  // the new one taken
    EXPECT_EQ(window().documentTabs()[1].tooltip, folder.path("letter.txt"));
    EXPECT_EQ(window().activeDocumentTab(), 1u);
    EXPECT_EQ(main.DocDirty(), "N");
    documentBox().typeAtCaret("Hello ");

    window().clickTab(0);
    EXPECT_EQ(main.document().Text(), "draft");
    EXPECT_EQ(main.DocDirty(), "Y");
    EXPECT_EQ(window().caption(), "*Untitled \u2014 Kestrelle v1.2");
    window().press("Ctrl+PgDown");
    EXPECT_EQ(main.document().Text(), "Hello Dear Ann,");
    EXPECT_EQ(window().caption(), "*letter.txt \u2014 Kestrelle v1.2");
    // Each its own history: undo here takes back only this document's typing.
    window().choose("mnuEditUndo");
    EXPECT_EQ(main.document().Text(), "Dear Ann,");
    EXPECT_EQ(main.DocDirty(), "N");
}

// A file open already is shown, whatever name it is opened by; one that cannot be read leaves
// no tab behind.
TEST_F(OpenDocuments, AFileOpenAlreadyIsShownAndAFailedOpenLeavesNoTab) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    ASSERT_EQ(::symlink(folder.path("letter.txt").c_str(), folder.path("link.txt").c_str()), 0);
    open(folder.path("letter.txt"));
    window().press("Ctrl+N");
    documentBox().typeAtCaret("note");
    open(folder.path("link.txt"));
    EXPECT_THAT(tabCaptions(), ElementsAre("letter.txt", "*Untitled"));
    EXPECT_EQ(window().activeDocumentTab(), 0u);

    window().press("Ctrl+PgUp");
    open(folder.path("gone.txt"));
    EXPECT_THAT(tabCaptions(), ElementsAre("letter.txt", "*Untitled"));
    EXPECT_EQ(main.document().Text(), "note");
}

// Several files chosen in Open each open in a tab of their own, in the dialog's order; one open
// already is not opened twice, one that cannot be read is said and the others open all the same.
TEST_F(OpenDocuments, SeveralFilesChosenInOpenEachOpenInATabOfTheirOwn) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    folder.write("a.txt", "first");
    folder.write("b.txt", "second");
    open(folder.path("letter.txt"));
    window().press("Ctrl+N");
    documentBox().typeAtCaret("note");

    desktop.willChooseFiles({folder.path("a.txt"), folder.path("letter.txt"),
                             folder.path("unreadable.txt"), folder.path("b.txt")});
    ASSERT_EQ(::mkdir(folder.path("unreadable.txt").c_str(), 0700), 0);  // a folder: no text
    window().press("Ctrl+O");

    EXPECT_THAT(tabCaptions(), ElementsAre("letter.txt", "*Untitled", "a.txt", "b.txt"));
    EXPECT_EQ(window().activeDocumentTab(), 3u);
    EXPECT_EQ(main.document().Text(), "second");
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_EQ(desktop.messages()[0].text,
              kOpenFailure.text + "\n" + folder.path("unreadable.txt") + " is not a regular file");
    window().clickTab(2);
    EXPECT_EQ(main.document().Text(), "first");
    window().clickTab(1);
    EXPECT_EQ(main.document().Text(), "note");
}

// Close offers to save only the document it closes; the last one closed leaves a new one.
TEST_F(OpenDocuments, CloseOffersToSaveTheDocumentItClosesAndTheOthersStay) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    documentBox().typeAtCaret("draft");
    open(folder.path("letter.txt"));

    window().clickTab(0);
    desktop.willAnswer(platform::Answer::Cancel);
    window().closeTab(0);
    EXPECT_THAT(tabCaptions(), ElementsAre("*Untitled", "letter.txt"));
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("draft.txt"));
    window().press("Ctrl+W");
    EXPECT_EQ(folder.read("draft.txt"), "draft");
    EXPECT_THAT(tabCaptions(), ElementsAre("letter.txt"));
    EXPECT_EQ(main.document().Text(), "Dear Ann,");

    window().press("Ctrl+W");  // unchanged: nothing asked
    EXPECT_THAT(tabCaptions(), ElementsAre("Untitled"));
    EXPECT_EQ(main.document().Text(), "");
    EXPECT_EQ(desktop.messages().size(), 2u);
}

// Exit, Ctrl+Q and the close box once asked about each unsaved document in turn. Now one list
// names them all, each ticked; the ticked ones are saved, each where it belongs, and a Cancel, a
// cancelled save dialog or a failed save keeps the program and every document.
TEST(ExitWithSeveralUnsaved, OneListNamesThemAllAndOnlyTheTickedOnesAreSaved) {
    using platform::UnsavedChoice;
    enum class Ending { Exit, CloseBox };
    struct Row {
        const char* story;
        Ending ending;
        UnsavedChoice choice;
        std::vector<std::size_t> unticked;  // 0: the new draft, 1: letter.txt, 2: the new note
        bool draftDialogCancelled;
        bool letterFails;
        bool ended;
        const char* letterAfter;
        bool draftSaved;
    };
    const Row rows[] = {
        {"Cancel",
         Ending::Exit,
         UnsavedChoice::Cancel,
         {},
         false,
         false,
         false,
         "Dear Ann,",
         false},
        {"Don't Save",
         Ending::CloseBox,
         UnsavedChoice::DontSave,
         {},
         false,
         false,
         true,
         "Dear Ann,",
         false},
        {"only the letter ticked",
         Ending::Exit,
         UnsavedChoice::Save,
         {0, 2},
         false,
         false,
         true,
         "Hello Dear Ann,",
         false},
        {"the note unticked",
         Ending::CloseBox,
         UnsavedChoice::Save,
         {2},
         false,
         false,
         true,
         "Hello Dear Ann,",
         true},
        {"the note's dialog cancelled",
         Ending::Exit,
         UnsavedChoice::Save,
         {},
         false,
         false,
         false,
         "Hello Dear Ann,",
         true},
        {"the draft's dialog cancelled",
         Ending::Exit,
         UnsavedChoice::Save,
         {},
         true,
         false,
         false,
         "Dear Ann,",
         false},
        {"the letter's save fails",
         Ending::Exit,
         UnsavedChoice::Save,
         {0},
         false,
         true,
         false,
         "Dear Ann,",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.story);
        test_support::TempFolder folder;
        fake::FakePlatform desktop(folder.path("state"));
        test_support::FaultyFiles disk;
        editor::frmMain main(desktop, disk);
        main.Start();
        auto box = [&desktop]() -> fake::FakeRichTextBox& {
            return desktop.window("RTFPrint").richTextBox("RichTextBox1");
        };
        folder.write("letter.txt", "Dear Ann,");
        box().typeAtCaret("draft");
        desktop.willChooseFile(folder.path("letter.txt"));
        desktop.mainWindow().press("Ctrl+O");
        box().typeAtCaret("Hello ");
        desktop.mainWindow().press("Ctrl+N");
        box().typeAtCaret("note");
        desktop.mainWindow().press("Ctrl+N");  // a new document nobody typed in: not listed

        desktop.willAnswerUnsaved(row.choice, row.unticked);
        if (row.choice == UnsavedChoice::Save) {
            if (row.draftDialogCancelled) {
                desktop.willCancelFileDialog();
            } else if (std::find(row.unticked.begin(), row.unticked.end(), 0) ==
                       row.unticked.end()) {
                desktop.willChooseFile(folder.path("draft.txt"));
            }
            if (std::find(row.unticked.begin(), row.unticked.end(), 2) == row.unticked.end() &&
                !row.draftDialogCancelled) {
                desktop.willCancelFileDialog();  // the note's: the program stays
            }
        }
        disk.failCreate = row.letterFails;
        if (row.ending == Ending::Exit) {
            desktop.mainWindow().press("Ctrl+Q");
        } else {
            EXPECT_EQ(desktop.mainWindow().close(), row.ended);
        }

        ASSERT_EQ(desktop.unsavedQuestions().size(), 1u);
        EXPECT_THAT(desktop.unsavedQuestions()[0].documents,
                    ElementsAre("Untitled", "letter.txt", "Untitled"));
        EXPECT_EQ(desktop.unsavedQuestions()[0].title, "Save File");
        // No document is asked about on its own.
        EXPECT_EQ(std::count(desktop.messages().begin(), desktop.messages().end(), kSaveQuestion),
                  0);
        EXPECT_EQ(desktop.ended(), row.ended);
        EXPECT_EQ(folder.read("letter.txt"), row.letterAfter);
        EXPECT_EQ(folder.exists("draft.txt"), row.draftSaved);
        if (!row.ended) {
            EXPECT_EQ(desktop.mainWindow().documentTabs().size(), 4u);
        }
        if (row.letterFails) {
            ASSERT_FALSE(desktop.messages().empty());
            EXPECT_THAT(desktop.messages().back().text, testing::StartsWith(saveFailure("").text));
        }
    }
}

// With one document unsaved among several, its own save question is asked, as before.
TEST_F(OpenDocuments, ExitWithOneUnsavedDocumentAsksTheSaveQuestion) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    open(folder.path("letter.txt"));
    window().press("Ctrl+N");
    documentBox().typeAtCaret("note");
    window().clickTab(0);

    desktop.willAnswer(platform::Answer::Cancel);
    window().press("Ctrl+Q");
    EXPECT_FALSE(desktop.ended());
    EXPECT_THAT(desktop.messages(), ElementsAre(kSaveQuestion));
    EXPECT_EQ(window().activeDocumentTab(), 1u);  // the one asked about is shown
    EXPECT_TRUE(desktop.unsavedQuestions().empty());

    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+Q");
    EXPECT_TRUE(desktop.ended());
}

}  // namespace
}  // namespace kestrelle::editor_test
