// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

// Checks what the user is told, and what happens to the text, when an open file is changed or
// removed outside the editor. Each test opens notes.txt through the file dialog, alters it on disk
// and reports the change, then reads the notice. Dialog answers are queued before the key or click
// that brings the dialog up.
constexpr const char* kChanged = "notes.txt was changed by another program.";

class DiskChanges : public MainWindowTest {
protected:
    void openNotes() {
        folder.write("notes.txt", "milk\r\n");
        desktop.willChooseFile(folder.path("notes.txt"));
        window().press("Ctrl+O");
    }
    void anotherProgramWrites(const std::string& text) {
        folder.write("notes.txt", text);
        // Writing and reporting are separate steps, so a test can also report a change that no
        // other program made.
        desktop.fileChangedOnDisk(folder.path("notes.txt"));
    }
};

// gedit, Kate and Mousepad notice another program's change; Kestrelle said nothing.
TEST_F(DiskChanges, AnotherProgramsChangeIsToldAndReloadReadsTheFileAgain) {
    start();
    openNotes();
    anotherProgramWrites("milk\r\neggs\r\n");
    EXPECT_EQ(window().noticeText(), kChanged);
    window().clickNotice("Reload");
    EXPECT_EQ(main.document().Text(), "milk\neggs\n");
    EXPECT_EQ(main.DocDirty(), "N");
    EXPECT_EQ(window().noticeText(), "");
    window().press("Ctrl+S");  // what was read again is the file now: nothing asked
    EXPECT_THAT(desktop.messages(), testing::IsEmpty());
}

TEST_F(DiskChanges, UnsavedChangesGoOnlyWhenTheUserSaysAndKeepMineAsksAgainAtSave) {
    start();
    openNotes();
    documentBox().typeAtCaret("bread ");
    anotherProgramWrites("milk\r\neggs\r\n");
    // No refuses to lose the typed text: the document stays "bread milk\n", without the eggs now
    // on disk.
    desktop.willAnswer(platform::Answer::No);
    window().clickNotice("Reload");
    EXPECT_EQ(main.document().Text(), "bread milk\n");

    anotherProgramWrites("cheese\r\n");
    window().clickNotice("Keep mine");
    EXPECT_EQ(window().noticeText(), "");
    // Keep mine only puts the notice away; the file still holds "cheese", so Save has to ask
    // before replacing it.
    desktop.willChoose("Overwrite");
    window().press("Ctrl+S");
    EXPECT_EQ(folder.read("notes.txt"), "bread milk\r\n");
}

TEST_F(DiskChanges, ADeletedFileIsToldAndOurOwnSaveIsNot) {
    start();
    openNotes();
    documentBox().typeAtCaret("bread ");
    window().press("Ctrl+S");
    // Reports the editor's own write, which must raise no notice.
    desktop.fileChangedOnDisk(folder.path("notes.txt"));
    EXPECT_EQ(window().noticeText(), "");

    std::filesystem::remove(folder.path("notes.txt"));
    desktop.fileChangedOnDisk(folder.path("notes.txt"));
    EXPECT_EQ(window().noticeText(), "notes.txt was deleted or moved; Save writes it again.");
    // Each document its own notice: another tab shows none.
    window().press("Ctrl+N");
    EXPECT_EQ(window().noticeText(), "");
    // Going back shows the notice again: switching tabs hides it but does not dismiss it.
    window().clickTab(0);
    EXPECT_THAT(window().noticeText(), testing::StartsWith("notes.txt was deleted"));
}

}  // namespace
}  // namespace kestrelle::editor_test
