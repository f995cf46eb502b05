// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "main_window_fixture.h"
#include "platform/message_box.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A program just started, for one edit.
struct Program {
    Program() { main.Start(); }
    fake::FakeRichTextBox& box() { return desktop.window("RTFPrint").richTextBox("RichTextBox1"); }

    fake::FakePlatform desktop;
    editor::frmMain main{desktop};
};

struct Edit {
    const char* story;
    std::function<void(Program&)> act;
    const char* docDirty;
};

// Any edit by the user that leaves text in the document counts as a change, so that New, Open
// and Exit ask before they throw it away; a mouse release is no longer needed for that.
TEST(DocumentChanges, EveryUserEditThatLeavesTextCountsAsAChange) {
    const auto typed = [](Program& p, const char* text) {
        p.box().typeAtCaret(text);
        p.main.setDocDirty("N");
    };
    const std::vector<Edit> edits{
        {"typing", [](Program& p) { p.box().typeAtCaret("x"); }, "Y"},
        {"typing spaces only", [](Program& p) { p.box().typeAtCaret("  "); }, "N"},
        {"a drop", [](Program& p) { p.box().drop("dropped"); }, "Y"},
        {"Paste",
         [](Program& p) {
             p.desktop.clipboard = "pasted";
             p.main.mnuEditPaste_Click();
         },
         "Y"},
        {"Cut that leaves text",
         [&](Program& p) {
             typed(p, "ab");
             p.box().select(0, 1);
             p.main.mnuEditCut_Click();
         },
         "Y"},
        {"Delete that leaves text",
         [&](Program& p) {
             typed(p, "ab");
             p.box().select(1, 1);
             p.main.mnuEditDelete_Click();
         },
         "Y"},
        {"Delete of everything",
         [&](Program& p) {
             typed(p, "ab");
             p.box().select(0, 2);
             p.main.mnuEditDelete_Click();
         },
         "N"},
        {"undo that brings text back",
         [&](Program& p) {
             typed(p, "ab");
             p.box().select(0, 2);
             p.main.mnuEditDelete_Click();
             p.main.setDocDirty("N");
             p.box().userUndo();
         },
         "Y"},
        {"redo that brings text back",
         [&](Program& p) {
             p.box().typeAtCaret("ab");
             p.box().userUndo();
             p.main.setDocDirty("N");
             p.box().userRedo();
         },
         "Y"},
        {"Copy",
         [&](Program& p) {
             typed(p, "ab");
             p.box().select(0, 2);
             p.main.mnuEditCopy_Click();
         },
         "N"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.story);
        Program program;
        edit.act(program);
        EXPECT_EQ(program.main.DocDirty(), edit.docDirty);
    }
}

TEST_F(MainWindowTest, OpeningAFileIsNoChange) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    desktop.willChooseFile(folder.path("letter.txt"));

    window().choose("mnuFileOpen");

    EXPECT_EQ(main.document().Text(), "Dear Ann,");
    EXPECT_EQ(main.DocDirty(), "N");
}

// The regression: a cancelled open dialog read the last file chosen again over the document.
TEST_F(MainWindowTest, ACancelledOpenDialogEndsOpenAndLeavesTheDocument) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().choose("mnuFileOpen");
    documentBox().typeAtCaret("More. ");
    main.setDocDirty("N");

    desktop.willCancelFileDialog();
    window().choose("mnuFileOpen");

    EXPECT_EQ(main.document().Text(), "More. Dear Ann,");
    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(fake::linesAfter(desktop.journal(), "TextRTF ").size(), 1u);
    // The last file chosen is still the one proposed for saving.
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willCancelFileDialog();
    window().choose("mnuFileSave");
    EXPECT_EQ(desktop.fileDialogs().back().FileName, folder.path("letter.txt"));
}

// The regression: after a failed save, Exit ended the program and the work was gone.
TEST_F(MainWindowTest, AfterAFailedSaveExitKeepsTheProgramSoTheUserCanSaveElsewhere) {
    start();
    documentBox().typeAtCaret("draft");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("draft.txt"));
    disk.failCommit = true;
    window().choose("mnuFileExit");
    EXPECT_FALSE(desktop.ended());
    EXPECT_THAT(desktop.messages(), ElementsAre(kSaveQuestion, kSaveFailure));
    disk.failCommit = false;

    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("draft.txt"));
    window().choose("mnuFileExit");
    EXPECT_EQ(folder.read("draft.txt"), "draft");
    EXPECT_TRUE(desktop.ended());
}

}  // namespace
}  // namespace kestrelle::editor_test
