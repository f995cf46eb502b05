// SPDX-License-Identifier: MIT
// Save writes its file away from the interface thread: the window answers meanwhile and the user
// types on, no other command gets in before the file is durable, and the document is saved as
// it was when its text was taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "fake/journal.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kDraft = "Dear Ann,\nsee you soon";
constexpr const char* kDraftOnDisk = "Dear Ann,\r\nsee you soon";
constexpr const char* kTypedMeanwhile = "!";

class SaveWriting : public MainWindowTest {
protected:
    // Save As, to saved.txt, of the draft typed into a new document.
    void saveDraftAs() {
        desktop.willChooseFile(folder.path("saved.txt"));
        window().choose("mnuFileSaveAs");
    }
    bool captionModified() { return window().caption().find('*') != std::string::npos; }
};

TEST_F(SaveWriting, TheWindowAnswersWhileTheFileIsWrittenAndNoOtherCommandGetsIn) {
    start();
    documentBox().type(kDraft);
    disk.holdCommits();
    bool tabClosed = false;
    desktop.whileWorking([&] {
        EXPECT_TRUE(disk.commitHeld());
        EXPECT_FALSE(folder.exists("saved.txt"));
        documentBox().typeAtCaret(kTypedMeanwhile);
        window().press("Ctrl+S");
        window().choose("mnuFileClose");
        window().closeTab(0);
        EXPECT_FALSE(window().close());
        tabClosed = window().documentTabs().empty();
        disk.releaseCommits();
    });

    saveDraftAs();

    EXPECT_EQ(folder.read("saved.txt"), kDraftOnDisk);
    EXPECT_THAT(fake::linesAfter(desktop.journal(), "busy "), ElementsAre("Saving..."));
    EXPECT_THAT(fake::linesAfter(desktop.journal(), "open "), ElementsAre("Save File"));
    EXPECT_EQ(documentBox().Text(), std::string(kDraft) + kTypedMeanwhile);
    EXPECT_FALSE(tabClosed);
    EXPECT_FALSE(desktop.ended());
    EXPECT_EQ(desktop.workProgress.done, desktop.workProgress.total);
}

// What comes from outside the window while the file is written, a file handed over and another
// program's change to an open file, and what is typed in the find bar, waits for the Save's end
// instead of being lost.
TEST_F(SaveWriting, AFileHandedOverAndAChangeOnDiskMeanwhileAreTakenOnceTheFileIsDurable) {
    folder.write("notes.txt", "milk\r\n");
    folder.write("handed.txt", "handed over");
    start();
    desktop.willChooseFile(folder.path("notes.txt"));
    window().press("Ctrl+O");
    window().press("Ctrl+N");
    documentBox().type(kDraft);
    window().press("Ctrl+F");
    desktop.whileWorking([&] {
        window().typeInFindBox("Ann");
        EXPECT_TRUE(documentBox().highlightedMatches().empty());
        main.openFile(folder.path("handed.txt"));
        folder.write("notes.txt", "milk\r\neggs\r\n");
        desktop.fileChangedOnDisk(folder.path("notes.txt"));
        EXPECT_EQ(window().documentTabs().size(), 2u) << "nothing opens before the file is whole";
    });
    saveDraftAs();

    EXPECT_EQ(folder.read("saved.txt"), kDraftOnDisk);
    ASSERT_EQ(window().documentTabs().size(), 3u);
    EXPECT_EQ(main.document().Text(), "handed over");
    window().clickTab(1);
    EXPECT_EQ(documentBox().highlightedMatches().size(), 1u) << "the find bar's text, marked";
    window().clickTab(0);
    EXPECT_EQ(window().noticeText(), "notes.txt was changed by another program.");
}

// What was typed while the file was written is not in it: the document stays modified, and the
// next Save writes it.
TEST_F(SaveWriting, ADocumentTypedIntoWhileItsFileIsWrittenStaysModified) {
    start();
    documentBox().type(kDraft);
    desktop.whileWorking([&] { documentBox().typeAtCaret(kTypedMeanwhile); });
    saveDraftAs();

    EXPECT_EQ(folder.read("saved.txt"), kDraftOnDisk);
    EXPECT_TRUE(captionModified());
    EXPECT_THAT(window().caption(), HasSubstr("saved.txt"));

    window().choose("mnuFileSave");
    EXPECT_EQ(folder.read("saved.txt"), std::string(kDraftOnDisk) + kTypedMeanwhile);
    EXPECT_FALSE(captionModified());
    EXPECT_TRUE(desktop.messages().empty());
}

// The disk fills up in the middle of a text of many pieces, on the writing's own thread: the
// user is told why, the file's name is not taken, and the document stays modified.
TEST_F(SaveWriting, AWriteThatFailsOnItsThreadIsToldAndTheDocumentStaysModified) {
    start();
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) text += "a line of the letter\n";
    documentBox().drop(text);
    disk.failWriteAtByte = std::size_t{600} << 10;

    saveDraftAs();

    EXPECT_THAT(desktop.messages(),
                ElementsAre(saveFailure("cannot write: No space left on device")));
    EXPECT_FALSE(folder.exists("saved.txt"));
    EXPECT_TRUE(captionModified());
    EXPECT_THAT(window().caption(), Not(HasSubstr("saved.txt")));
}

}  // namespace
}  // namespace kestrelle::editor_test
