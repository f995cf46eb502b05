// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

// Opens the About window and the dialogs from the main window and checks how they share the
// document and where they appear. Opening one disables the document, and leaving one enables it
// again, whatever else is still open. The placement test opens and closes each window in turn for
// two heights of the document area.
TEST_F(MainWindowTest, AboutOpensOnceAndGivesTheDocumentBackWhenItLeaves) {
    start();
    ASSERT_TRUE(window().choose("mnuHelpAbout"));
    ASSERT_TRUE(window().choose("mnuHelpAbout"));  // only brings it forward

    fake::FakeWindow& about = desktop.window("frmAbout");
    EXPECT_EQ(about.caption(), "About Kestrelle");
    EXPECT_TRUE(about.visible());
    // Counts the loads: the second choice of the menu entry must not have loaded another window.
    EXPECT_EQ(fake::linesAfter(desktop.journal(), "load frmAbout").size(), 1u);
    EXPECT_TRUE(fake::inOrder(desktop.journal(), {"pointer frmMain hourglass", "load frmAbout",
                                                  "show frmAbout", "pointer frmMain default"}));
    EXPECT_FALSE(document().enabled());

    about.click("cmdOK");
    EXPECT_FALSE(desktop.loaded("frmAbout"));
    EXPECT_TRUE(document().enabled());

    // Opens the window afresh, because the close box has to give the document back just as the OK
    // button does.
    window().choose("mnuHelpAbout");
    desktop.window("frmAbout").pressCloseBox();
    EXPECT_FALSE(desktop.loaded("frmAbout"));
    EXPECT_TRUE(document().enabled());
}

TEST_F(MainWindowTest, AboutAndADialogShareTheDocumentsOneEnabledFlag) {
    start();
    folder.write("letter.txt", "Dear Ann,\r\n");
    window().choose("mnuHelpAbout");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().press("F2");
    EXPECT_FALSE(document().enabled());

    desktop.window("frmProtect").click("cmdNo");
    EXPECT_TRUE(document().enabled());  // although the About window is still open
    EXPECT_TRUE(desktop.loaded("frmAbout"));

    // The flag is already on, and leaving the second window must keep it on.
    desktop.window("frmAbout").click("cmdOK");
    EXPECT_TRUE(document().enabled());
}

// The expected size of a window in twips and the way to open it; its position is calculated in the
// test.
struct Placement {
    std::string window;
    // Text that begins with mnu is chosen as a menu entry; anything else is pressed as a key.
    std::string shortcutOrEntry;
    double width;
    double height;
    double cascade = 0;  // down and right, so that two open dialogs do not hide each other
};

TEST_F(MainWindowTest, WindowsAreCentredOnTheScreensWidthAndInsideTheDocumentArea) {
    start();
    folder.write("letter.txt", "Dear Ann,\r\n");
    // Can be empty, because the dialog is opened and closed without unprotecting anything.
    folder.write("other.kst", "");
    desktop.screen = {28800, 16200};
    const std::vector<Placement> windows{{"frmProtect", "F2", 3975, 4980},
                                         {"frmUNProtect", "F3", 3975, 4995, 360},
                                         {"frmAbout", "mnuHelpAbout", 6720, 4230}};
    // A main window narrower than the screen: the left edge still follows the screen.
    for (const double areaHeight : {10800.0, 3000.0}) {
        window().documentArea = {19200, areaHeight};
        for (const Placement& expected : windows) {
            SCOPED_TRACE(expected.window + " in an area " + std::to_string(areaHeight) + " high");
            desktop.willChooseFile(
                folder.path(expected.window == "frmUNProtect" ? "other.kst" : "letter.txt"));
            if (expected.shortcutOrEntry.starts_with("mnu")) {
                window().choose(expected.shortcutOrEntry);
            } else {
                window().press(expected.shortcutOrEntry);
            }
            fake::FakeWindow& shown = desktop.window(expected.window);
            const platform::TwipRect place = shown.place();
            // For frmProtect this gives (28800 - 3975) / 2 = 12412.5; the area's width of 19200
            // plays no part.
            EXPECT_EQ(place.left, (28800 - expected.width) / 2 + expected.cascade);
            // The cascade is added after the limit at 0, so frmUNProtect has its top at 360 in the
            // low area.
            EXPECT_EQ(place.top,
                      std::max(0.0, (areaHeight - expected.height) / 2) + expected.cascade);
            EXPECT_EQ(place.width, expected.width);
            EXPECT_EQ(place.height, expected.height);
            shown.pressCloseBox();
        }
    }
}

}  // namespace
}  // namespace kestrelle::editor_test
