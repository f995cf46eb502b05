// SPDX-License-Identifier: MIT
// The commands that follow the document, told to the window from one place: a command's menu
// entry and its toolbar button agree at each step, and a keystroke that changes no command's
// state tells the window nothing.
#include <gtest/gtest.h>

#include <utility>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

// Each command with a toolbar button, by its menu entry.
const std::pair<const char*, std::string_view> kWithButtons[] = {
    {"mnuFileSave", toolbar::kSave},   {"mnuFilePrint", toolbar::kPrint},
    {"mnuEditCut", toolbar::kCut},     {"mnuEditCopy", toolbar::kCopy},
    {"mnuEditPaste", toolbar::kPaste}, {"mnuEditDelete", toolbar::kDelete},
    {"mnuFileLock", toolbar::kLock},
};

class CommandStates : public MainWindowTest {
protected:
    void expectEntriesAndButtonsAgree(const std::string& step) {
        SCOPED_TRACE(step);
        for (const auto& [entry, button] : kWithButtons) {
            EXPECT_EQ(window().menuEnabled(entry), window().buttonEnabled(button)) << entry;
        }
    }
};

TEST_F(CommandStates, EntriesAndButtonsAgreeAndAKeystrokeTellsOnlyWhatChanged) {
    desktop.clipboard = "on the clipboard";
    start();
    expectEntriesAndButtonsAgree("at the start");

    documentBox().typeAtCaret("a");
    EXPECT_TRUE(window().menuEnabled("mnuFileSave"));
    EXPECT_TRUE(window().menuEnabled("mnuEditUndo"));
    expectEntriesAndButtonsAgree("after the first key");

    const std::size_t before = window().enabledStatesTold();
    documentBox().typeAtCaret("b");
    EXPECT_EQ(window().enabledStatesTold(), before) << "a key that changes no command's state";

    documentBox().select(0, 1);
    EXPECT_TRUE(window().buttonEnabled(toolbar::kCut));
    expectEntriesAndButtonsAgree("with a selection");
    EXPECT_EQ(window().enabledStatesTold(), before + 6) << "Cut, Copy and Delete, entry and button";
}

}  // namespace
}  // namespace kestrelle::editor_test
