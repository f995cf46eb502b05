// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;

// A command's menu entry and its button are on and off together: Paste as the clipboard allows,
// Save and Print off for the blank document.
TEST(MainWindowStart, StartsWithOnlyTheCommandsThatNeedNoDocumentEnabled) {
    for (const std::string clipboard : {"", "text left on the clipboard"}) {
        SCOPED_TRACE("clipboard \"" + clipboard + "\"");
        fake::FakePlatform desktop;
        desktop.clipboard = clipboard;
        editor::frmMain main(desktop);
        main.Start();
        fake::FakeMainWindow& window = desktop.mainWindow();

        using namespace toolbar;
        std::set<std::string_view> enabledButtons{kNew,     kOpen,    kProtect, kUnprotect,
                                                  kEncrypt, kDecrypt, kHelp};
        if (!clipboard.empty()) enabledButtons.insert(kPaste);
        for (std::string_view button : {kNew, kOpen, kSave, kPrint, kCut, kCopy, kPaste, kDelete,
                                        kProtect, kUnprotect, kEncrypt, kDecrypt, kLock, kHelp}) {
            EXPECT_EQ(window.buttonEnabled(button), enabledButtons.contains(button)) << button;
        }
        EXPECT_EQ(window.menuEnabled("mnuEditPaste"), !clipboard.empty());
        for (const char* entry : {"mnuFileSave", "mnuFilePrint", "mnuEditCut", "mnuEditCopy",
                                  "mnuEditDelete", "mnuEditUndo", "mnuEditRedo"}) {
            EXPECT_FALSE(window.menuEnabled(entry)) << entry;
        }
        EXPECT_FALSE(window.menuEnabled("mnuFileLock")) << "nothing to lock";
        for (const char* entry : {"mnuFileSaveAs", "mnuProtectProtect", "mnuProtectUNProtect",
                                  "mnuProtectEncrypt", "mnuProtectDecrypt", "mnuHelpAbout"}) {
            EXPECT_TRUE(window.menuEnabled(entry)) << entry;
        }
        EXPECT_EQ(main.DocDirty(), "N");
    }
}

TEST_F(MainWindowTest, OpensWithItsCaptionAndStatusTextThenTheDocumentWindow) {
    start();

    EXPECT_EQ(window().caption(), "Untitled \u2014 Kestrelle v1.2");
    // Set before the window is shown, so without a repaint.
    EXPECT_THAT(statusTexts(), ElementsAre(fake::StatusText{"Press F1 to get Help", false}));
    EXPECT_TRUE(fake::inOrder(
        desktop.journal(),
        {"load frmMain", "pointer frmMain hourglass", "status Press F1 to get Help",
         "pointer frmMain default", "show frmMain", "load RTFPrint", "show RTFPrint"}));
    EXPECT_TRUE(document().visible());
    EXPECT_TRUE(document().enabled());
    EXPECT_EQ(main.document().Text(), "");
}

TEST_F(MainWindowTest, FileMenuOffersSaveAndPrintOnlyForADocumentThatIsNotBlank) {
    start();
    const std::vector<std::pair<std::string, bool>> documents{
        {"", false},  {"   ", false}, {"  a  ", true},
        {"\t", true}, {"\r\n", true},  // only the space counts as blank
    };
    for (const auto& [text, offered] : documents) {
        document().type("RichTextBox1", text);
        // The entries are read only after the menu opens, so the text typed just before must count
        // by then.
        window().openMenu("mnuFile");
        EXPECT_EQ(window().menuEnabled("mnuFileSave"), offered) << '"' << text << '"';
        EXPECT_EQ(window().menuEnabled("mnuFilePrint"), offered) << '"' << text << '"';
        EXPECT_EQ(window().buttonEnabled(toolbar::kSave), offered) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace kestrelle::editor_test
