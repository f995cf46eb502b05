// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "platform/platform_error.h"

namespace kestrelle::editor_test {
namespace {

void expectPlace(const platform::TwipRect& place, const platform::TwipRect& expected) {
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.width, expected.width);
    EXPECT_EQ(place.height, expected.height);
}

TEST_F(MainWindowTest, TheDocumentWindowTakesTheWholeAreaAndThePrintedLineIsTheControls) {
    start();

    expectPlace(document().place(), {0, 0, 19200, 10800});
    // Letter paper with one-inch margins: 9360 twips of line, where the control may wrap.
    EXPECT_EQ(desktop.printer().targetLineWidth(), 9360);
    // The control fills the main window's whole area, beyond the document window's edge.
    expectPlace(documentBox().place(), {0, 0, 19200, 10800});
    EXPECT_TRUE(fake::inOrder(
        desktop.journal(), {"load RTFPrint", "SelFontName RTFPrint.RichTextBox1 = Courier New",
                            "SelFontSize RTFPrint.RichTextBox1 = 10", "printer Print \" \"",
                            "printer setTargetDevice RTFPrint.RichTextBox1 9360", "printer KillDoc",
                            "show RTFPrint", "Move RTFPrint.RichTextBox1 0 0 19200 10800"}));
}

TEST_F(MainWindowTest, TheDocumentWindowHasNoBorderNoCloseBoxAndNoTaskbarEntry) {
    start();

    const platform::FormSpec& design = document().design();
    EXPECT_EQ(design.border, platform::BorderStyle::None);
    EXPECT_FALSE(design.showInTaskbar);
    EXPECT_FALSE(design.closeRequested);
}

TEST_F(MainWindowTest, TheDocumentWindowFollowsThePrinterPaper) {
    desktop.printer().paperWidth = 11905.5;  // A4, as a printer gives it in points
    desktop.printer().dotsPerInch = 96;
    desktop.printer().offsetXPixels = 1;
    start();

    EXPECT_EQ(desktop.printer().targetLineWidth(), 9025);
    EXPECT_EQ(document().place().width, 19200);
}

TEST_F(MainWindowTest, AResizedDocumentWindowSizesTheControlFromTheMainWindowsArea) {
    start();
    window().documentArea = {15000, 8000};

    document().move({0, 0, 9560, 8000});

    expectPlace(documentBox().place(), {0, 0, 15000, 8000});
}

// With no usable printer the document window still opens, laid out for Letter paper, with
// nothing said to the user and no job left begun.
TEST(DocumentWindowWithoutPrinter, OpensAtTheLetterLineWidthWithoutAWord) {
    for (const std::string failing :
         {"Print", "GetDeviceCaps", "Width", "setTargetDevice", "KillDoc"}) {
        SCOPED_TRACE(failing);
        fake::FakePlatform desktop;
        desktop.printer().paperWidth = 11905.5;
        desktop.printer().failCall(failing, platform::Failure::General);
        editor::frmMain main(desktop);

        main.Start();

        fake::FakeWindow& document = desktop.window("RTFPrint");
        EXPECT_TRUE(document.visible());
        EXPECT_EQ(document.place().width, 19200);
        EXPECT_TRUE(desktop.messages().empty());
        if (failing != "KillDoc") {
            EXPECT_FALSE(desktop.printer().jobOpen());
        }
        if (failing != "setTargetDevice") {
            EXPECT_EQ(desktop.printer().targetLineWidth(), 9360);
        }
    }
}

}  // namespace
}  // namespace kestrelle::editor_test
