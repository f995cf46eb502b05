// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

// Exit offers every document with unsaved changes in turn; Cancel keeps them all.
TEST_F(OpenDocuments, ExitOffersEachChangedDocumentAndCancelKeepsThemAll) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    documentBox().typeAtCaret("draft");
    open(folder.path("letter.txt"));
    window().press("Ctrl+N");
    documentBox().typeAtCaret("Hello ");  // in the third

    desktop.willAnswer(platform::Answer::No);
    desktop.willAnswer(platform::Answer::Cancel);
    window().press("Ctrl+Q");
    EXPECT_FALSE(desktop.ended());
    EXPECT_THAT(desktop.messages(), ElementsAre(kSaveQuestion, kSaveQuestion));
    EXPECT_EQ(tabCaptions().size(), 3u);

    desktop.willAnswer(platform::Answer::No);
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+Q");
    EXPECT_TRUE(desktop.ended());
}

}  // namespace
}  // namespace kestrelle::editor_test
