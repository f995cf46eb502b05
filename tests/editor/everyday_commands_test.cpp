// SPDX-License-Identifier: MIT
// Recent files, Save As, a dropped file and the face of plain text, as the user meets them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_window_fixture.h"
#include "platform/message_box.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class EverydayCommands : public MainWindowTest {
protected:
    void open(const std::string& name) {
        if (!folder.exists(name)) folder.write(name, "text of " + name);
        desktop.willChooseFile(folder.path(name));
        window().choose("mnuFileOpen");
    }
    std::vector<std::string> listed() { return window().menuList("mnuFileRecent"); }
    std::string entry(int place, const std::string& name) {
        return "&" + std::to_string(place) + " " + name + " (" + folder.root().string() + ")";
    }
};

TEST_F(EverydayCommands, OpenedAndSavedFilesComeFirstEightAtMostAndStayForTheNextRun) {
    start();
    for (int file = 1; file <= 9; ++file) open("letter" + std::to_string(file) + ".txt");
    open("letter5.txt");  // again: it moves to the front, and is not listed twice
    desktop.willChooseFile(folder.path("copy & more.txt"));
    window().choose("mnuFileSaveAs");  // no question first

    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(folder.read("copy & more.txt"), "text of letter5.txt");
    const std::vector<std::string> shown = listed();
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0], entry(1, "copy && more.txt"));
    EXPECT_EQ(shown[1], entry(2, "letter5.txt"));
    EXPECT_EQ(shown[2], entry(3, "letter9.txt"));
    EXPECT_EQ(shown[7], entry(8, "letter3.txt"));

    fake::FakePlatform nextRun;
    nextRun.settings() = desktop.settings();
    editor::frmMain again{nextRun, disk};
    again.Start();
    EXPECT_EQ(nextRun.mainWindow().menuList("mnuFileRecent"), shown);
}

TEST_F(EverydayCommands, AnEntryOpensOrShowsItsFileAndAFileThatIsGoneLeavesTheList) {
    start();
    open("first.txt");
    open("second.txt");
    documentBox().typeAtCaret("changed ");
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+W");  // second.txt, its change not kept
    window().press("Ctrl+W");
    window().chooseFromList("mnuFileRecent", 0);
    EXPECT_EQ(main.document().Text(), "text of second.txt");
    window().chooseFromList("mnuFileRecent", 1);
    EXPECT_EQ(main.document().Text(), "text of first.txt");
    EXPECT_EQ(window().documentTabs().size(), 2u);

    window().press("Ctrl+W");
    window().press("Ctrl+W");
    std::filesystem::remove(folder.path("second.txt"));
    window().chooseFromList("mnuFileRecent", 1);
    EXPECT_EQ(desktop.messages().back().text,
              "The file " + folder.path("second.txt") + " is no longer there; it leaves the list.");
    EXPECT_THAT(listed(), ElementsAre(entry(1, "first.txt")));
    EXPECT_EQ(main.document().Text(), "");
}

TEST_F(EverydayCommands, NoListIsKeptWhenTheSettingsSaySo) {
    desktop.settings().setText("recentFiles/keep", "false");
    start();
    open("letter.txt");
    EXPECT_THAT(listed(), IsEmpty());
    EXPECT_THAT(desktop.settings().list("recentFiles/list"), IsEmpty());
}

// A file dragged from a file manager opens in a tab of its own, wherever it is dropped.
TEST_F(EverydayCommands, AFileDroppedOntoTheWindowOpensBesideTheDocument) {
    start();
    folder.write("dropped.txt", "dropped text");
    folder.write("beside.txt", "beside the document");
    documentBox().type("draft");
    documentBox().dropFile(folder.path("dropped.txt"));
    EXPECT_EQ(main.document().Text(), "dropped text");
    window().dropFile(folder.path("beside.txt"));
    EXPECT_EQ(main.document().Text(), "beside the document");
    EXPECT_THAT(desktop.messages(), IsEmpty());
    window().clickTab(0);
    EXPECT_EQ(main.document().Text(), "draft");
}

// View, Font: the face of plain text, asked from the current one, used at once for the document
// and for what is typed and pasted next, and remembered for the next run.
TEST_F(EverydayCommands, TheFontOfPlainTextIsChosenUsedAtOnceAndRemembered) {
    start();
    EXPECT_EQ(documentBox().plainTextFont(), "Courier New 10");
    desktop.willCancelFont();
    window().choose("mnuViewFont");
    EXPECT_EQ(documentBox().plainTextFont(), "Courier New 10");

    desktop.willChooseFont("Liberation Mono", 12);
    window().choose("mnuViewFont");
    EXPECT_EQ(documentBox().plainTextFont(), "Liberation Mono 12");
    EXPECT_EQ(documentBox().selFontName(), "Liberation Mono");
    desktop.clipboard = "pasted";
    window().choose("mnuEditPaste");
    EXPECT_EQ(documentBox().selFontSize(), 12);

    fake::FakePlatform nextRun;
    nextRun.settings() = desktop.settings();
    editor::frmMain again{nextRun, disk};
    again.Start();
    EXPECT_EQ(nextRun.window("RTFPrint").richTextBox("RichTextBox1").plainTextFont(),
              "Liberation Mono 12");
    EXPECT_TRUE(fake::inOrder(desktop.journal(), {"font Courier New 10", "font Courier New 10"}));
}

}  // namespace
}  // namespace kestrelle::editor_test
