// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using platform::WrapMode;

constexpr const char* kWrapEntries[] = {"mnuViewWrapWindow", "mnuViewWrapNone",
                                        "mnuViewWrapPrinter"};

class ViewCommand : public MainWindowTest {
protected:
    // The one wrap entry with its check mark; empty when there is none, or more than one.
    std::string checkedWrapEntry() {
        std::string checked;
        for (const char* entry : kWrapEntries) {
            if (!window().menuChecked(entry)) continue;
            if (!checked.empty()) return {};
            checked = entry;
        }
        return checked;
    }
};

// A plain text wraps at the window's width until the user chooses otherwise; each choice
// marks its entry alone, reaches the document, and is what the next start shows.
TEST_F(ViewCommand, WordWrapIsTheWindowsWidthUntilChosenAndTheChoiceIsRemembered) {
    start();
    EXPECT_EQ(checkedWrapEntry(), "mnuViewWrapWindow");
    EXPECT_EQ(documentBox().wrapMode(), WrapMode::WindowWidth);

    const struct {
        const char* entry;
        WrapMode mode;
    } choices[] = {{"mnuViewWrapNone", WrapMode::None},
                   {"mnuViewWrapPrinter", WrapMode::PrinterWidth},
                   {"mnuViewWrapPrinter", WrapMode::PrinterWidth},
                   {"mnuViewWrapWindow", WrapMode::WindowWidth},
                   {"mnuViewWrapNone", WrapMode::None}};
    for (const auto& [entry, mode] : choices) {
        ASSERT_TRUE(window().choose(entry));
        EXPECT_EQ(checkedWrapEntry(), entry);
        EXPECT_EQ(documentBox().wrapMode(), mode) << entry;
    }
    EXPECT_EQ(main.DocDirty(), "N");

    fake::FakePlatform later{folder.path("later")};
    later.settings() = desktop.settings();
    editor::frmMain next{later, disk};
    next.Start();
    EXPECT_EQ(later.window("RTFPrint").richTextBox("RichTextBox1").wrapMode(), WrapMode::None);
    EXPECT_TRUE(later.mainWindow().menuChecked("mnuViewWrapNone"));
}

// A remembered choice that this program does not know is the default.
TEST_F(ViewCommand, AnUnknownRememberedWrapIsTheWindowsWidth) {
    desktop.settings().setText("view/wordWrap", "sideways");
    start();
    EXPECT_EQ(checkedWrapEntry(), "mnuViewWrapWindow");
    EXPECT_EQ(documentBox().wrapMode(), WrapMode::WindowWidth);
}

TEST_F(ViewCommand, LineNumbersAreOffUntilTurnedOnAndStayAsLeft) {
    start();
    EXPECT_FALSE(window().menuChecked("mnuViewLineNumbers"));
    EXPECT_FALSE(documentBox().lineNumbersShown());

    for (const bool shown : {true, false, true}) {
        ASSERT_TRUE(window().choose("mnuViewLineNumbers"));
        EXPECT_EQ(window().menuChecked("mnuViewLineNumbers"), shown);
        EXPECT_EQ(documentBox().lineNumbersShown(), shown);
    }

    fake::FakePlatform later{folder.path("later")};
    later.settings() = desktop.settings();
    editor::frmMain next{later, disk};
    next.Start();
    EXPECT_TRUE(later.window("RTFPrint").richTextBox("RichTextBox1").lineNumbersShown());
}

// Each notch is one step of Zoom In or Zoom Out.
TEST_F(ViewCommand, CtrlAndTheWheelZoomByTheMenusSteps) {
    start();
    const struct {
        int notches;
        int zoom;
    } turns[] = {{1, 110}, {2, 150}, {-1, 125}, {-4, 80}, {0, 80}};
    for (const auto& [notches, zoom] : turns) {
        documentBox().wheelWithCtrl(notches);
        EXPECT_EQ(documentBox().zoom(), zoom) << notches;
    }
    EXPECT_EQ(main.DocDirty(), "N");
}

}  // namespace
}  // namespace kestrelle::editor_test
