// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "editor/frmMain.h"
#include "editor/toolbar_buttons.h"
#include "fake/fake_platform.h"

namespace kestrelle::start_test {
namespace {

// Runs the help command from the menu, by F1 and from the toolbar against a fake platform, and
// checks the steps it took from the platform's journal. Each HelpWay pairs a name for the failure
// trace with the action that asks for help, so the ways share one set of expectations.
struct HelpWay {
    std::string story;
    std::function<bool(fake::FakeMainWindow&)> act;
};

TEST(HelpCommand, SaysItIsLoadingOnlyWhileTheViewerIsAskedToOpenTheHelpFile) {
    const std::vector<HelpWay> ways{
        {"menu entry", [](fake::FakeMainWindow& window) { return window.choose("mnuHelpHelp"); }},
        {"F1", [](fake::FakeMainWindow& window) { return window.press("F1"); }},
        {"toolbar button",
         [](fake::FakeMainWindow& window) { return window.clickButton(editor::toolbar::kHelp); }},
    };
    for (const HelpWay& way : ways) {
        SCOPED_TRACE(way.story);
        fake::FakePlatform desktop;
        editor::frmMain main(desktop);
        main.Start();
        // Moves away from the program folder, so that only the help command itself can bring the
        // current folder back there.
        desktop.changeFolder("somewhere-else");

        ASSERT_TRUE(way.act(desktop.mainWindow()));

        EXPECT_TRUE(fake::inOrder(
            desktop.journal(), {"status Loading Help File", "refresh", "folder program-folder",
                                "help kestrelle.hlp", "status Press F1 to get Help", "refresh"}));
        // Whatever start-up left in the status bar is let through by the wildcard; after it
        // exactly two texts may follow.
        EXPECT_THAT(desktop.mainWindow().statusTexts(),
                    testing::ElementsAre(testing::_, fake::StatusText{"Loading Help File", true},
                                         fake::StatusText{"Press F1 to get Help", true}));
        EXPECT_EQ(desktop.currentFolder, "program-folder");
    }
}

TEST(HelpCommand, OpensWhileAboutHoldsTheDocumentAndLeavesItsEnabledFlagAlone) {
    fake::FakePlatform desktop;
    editor::frmMain main(desktop);
    main.Start();
    desktop.mainWindow().choose("mnuHelpAbout");

    ASSERT_TRUE(desktop.mainWindow().press("F1"));

    EXPECT_EQ(fake::linesAfter(desktop.journal(), "help ").size(), 1u);
    // About has disabled the document window, and opening help must not enable it early; closing
    // About does that.
    EXPECT_FALSE(desktop.window("RTFPrint").enabled());
    desktop.window("frmAbout").click("cmdOK");
    EXPECT_TRUE(desktop.window("RTFPrint").enabled());
}

}  // namespace
}  // namespace kestrelle::start_test
