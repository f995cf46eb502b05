// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

TEST_F(MainWindowTest, ClosingAnUnchangedDocumentEndsTheProgramAtOnce) {
    start();
    documentBox().type("draft");
    main.setDocDirty("N");

    EXPECT_TRUE(window().close());

    EXPECT_TRUE(desktop.ended());
    EXPECT_FALSE(desktop.loaded("RTFPrint"));
    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_THAT(desktop.fileDialogs(), IsEmpty());
}

// Closing the window makes the same save offer as Exit, so typed work is not lost by surprise;
// a cancel keeps the window open.
TEST_F(MainWindowTest, ClosingAChangedDocumentOffersToSaveItFirst) {
    struct Row {
        const char* story;
        platform::Answer answer;
        // Matters only for the answer Yes, where false means that the save dialog is cancelled.
        bool chooseFile;
        bool saved;
        bool ended;
    };
    const Row rows[] = {
        {"answered No", platform::Answer::No, false, false, true},
        {"saved", platform::Answer::Yes, true, true, true},
        {"answered Cancel", platform::Answer::Cancel, false, false, false},
        {"save dialog cancelled", platform::Answer::Yes, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.story);
        // Each row needs its own folder, desktop and program, since closing may end the program.
        // The local desktop and main hide the fixture's members.
        test_support::TempFolder files;
        fake::FakePlatform desktop;
        editor::frmMain main(desktop);
        main.Start();
        desktop.window("RTFPrint").richTextBox("RichTextBox1").type("draft");
        desktop.willAnswer(row.answer);
        if (row.chooseFile) {
            desktop.willChooseFile(files.path("draft.txt"));
        } else if (row.answer == platform::Answer::Yes) {
            desktop.willCancelFileDialog();
        }

        // close() reports whether the window really closed, which must agree with the program's
        // end.
        EXPECT_EQ(desktop.mainWindow().close(), row.ended);

        EXPECT_THAT(desktop.messages(), ElementsAre(kSaveQuestion));
        EXPECT_EQ(files.exists("draft.txt"), row.saved);
        EXPECT_EQ(desktop.ended(), row.ended);
        EXPECT_EQ(desktop.loaded("RTFPrint"), !row.ended);
    }
}

TEST_F(MainWindowTest, ClosingAfterAFailedSaveKeepsTheProgramAndTheWork) {
    start();
    documentBox().type("draft");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("gone/draft.txt"));

    EXPECT_FALSE(window().close());

    ASSERT_EQ(desktop.messages().size(), 2u);
    EXPECT_THAT(desktop.messages()[1].text, StartsWith(saveFailure("").text));
    EXPECT_FALSE(desktop.ended());
    EXPECT_EQ(main.document().Text(), "draft");
    EXPECT_EQ(main.DocDirty(), "Y");

    // The user saves elsewhere and closes again.
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("draft.txt"));
    EXPECT_TRUE(window().close());
    EXPECT_EQ(folder.read("draft.txt"), "draft");
    EXPECT_TRUE(desktop.ended());
}

TEST_F(MainWindowTest, ClosingWhileADialogIsOpenLeavesNothingThatTouchesTheGoneDocument) {
    start();
    folder.write("letter.txt", "Dear Ann,\r\n");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().press("F2");
    // Now two windows are open that would enable the document on leaving, and the close takes that
    // document away.
    window().choose("mnuHelpAbout");

    window().close();

    EXPECT_TRUE(desktop.ended());
    // The dialogs go with the main window, without running their unload steps.
}

}  // namespace
}  // namespace kestrelle::editor_test
