// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "document_window.h"
#include "fake/fake_platform.h"
#include "platform/platform_error.h"
#include "printing/PrintSupport.h"

namespace kestrelle::printing {
namespace {

// Checks the line width that SetTargetDevice works out from paper, margins and printer offset, and
// the way it leaves the printer. The function opens a job to read the geometry, hands the width to
// the control and then abandons the job, so a call must never leave a job open, whether it
// succeeds or throws. The tests set the fake printer's paper, resolution and offset, then compare
// the result with the journal and the printer's state. The fixture's window is loaded from its
// desktop, which is therefore declared first.
class SetTargetDeviceTest : public testing::Test {
protected:
    platform::RichTextBox& control() { return window_->richTextBox("RichTextBox1"); }
    fake::FakePrinter& printer() { return desktop_.printer(); }
    const fake::Journal& journal() { return desktop_.journal(); }

    fake::FakePlatform desktop_;
    std::unique_ptr<platform::Window> window_ = desktop_.loadWindow(documentWindow());
};

struct Paper {
    const char* story;
    double width;  // twips
    double dotsPerInch;
    int offsetPixels;  // across, to the printable area
    std::int32_t left;
    std::int32_t right;
    std::int32_t lineWidth;
};

TEST_F(SetTargetDeviceTest, GivesTheLineWidthBetweenTheMarginsInWholeTwips) {
    // The right edge is rounded after the rounded offset is taken off, and the offset is added
    // back afterwards. With 2.5 twips going to 2, 12240.5 - 1440 - 2 = 10798.5 rounds to 10798,
    // and + 2 - 1440 gives 9360; with 3 it would be 9361. Margins wider than the paper give a
    // negative width, 2000 - 2880 = -880, which is passed on as it is.
    const Paper papers[] = {
        {"Letter", 12240, 600, 0, 1440, 1440, 9360},
        {"Letter with an offset that cancels out", 12240, 600, 75, 1440, 1440, 9360},
        {"other margins", 12240, 600, 0, 720, 2160, 9360},
        {"no margins", 12240, 600, 0, 0, 0, 12240},
        {"A4 in points, half a twip goes to the even 11906", 11905.5, 600, 0, 1440, 1440, 9026},
        // 11905.5 - 1440 - 15 = 10450.5 rounds to 10450, then + 15 - 1440.
        {"A4 with an odd offset", 11905.5, 96, 1, 1440, 1440, 9025},
        // Half-way offsets on paper with half a twip over: only halves to even give 9360.
        {"a half twip of offset goes down to 0", 12240.5, 2880, 1, 1440, 1440, 9360},
        {"one and a half twips of offset go up to 2", 12240.5, 2880, 3, 1440, 1440, 9360},
        {"two and a half twips of offset go down to 2", 12240.5, 2880, 5, 1440, 1440, 9360},
        {"just under a half", 12240.49, 600, 0, 1440, 1440, 9360},
        {"just over a half", 12240.51, 600, 0, 1440, 1440, 9361},
        {"margins wider than the paper", 2000, 600, 0, 1440, 1440, -880},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.story);
        printer().paperWidth = paper.width;
        printer().dotsPerInch = paper.dotsPerInch;
        printer().offsetXPixels = paper.offsetPixels;

        EXPECT_EQ(SetTargetDevice(printer(), control(), paper.left, paper.right), paper.lineWidth);
        // The width returned must also be the one the control was formatted for.
        EXPECT_EQ(printer().targetLineWidth(), paper.lineWidth);
        EXPECT_FALSE(printer().jobOpen());
    }
}

TEST_F(SetTargetDeviceTest, ReadsTheGeometryInsideAJobItThenAbandonsSoNothingIsPrinted) {
    printer().offsetXPixels = 75;

    SetTargetDevice(printer(), control(), 1440, 1440);

    // Only the offset across and the paper's width play a part: nothing is read down the page.
    EXPECT_THAT(fake::linesAfter(journal(), "printer "),
                testing::ElementsAre("Print \" \"", "GetDeviceCaps 112", "ScaleX 75", "Width",
                                     "setTargetDevice RTFPrint.RichTextBox1 9360", "KillDoc"));
}

TEST_F(SetTargetDeviceTest, AFailingPrinterPassesItsFailureOnAndLeavesNoJobBegun) {
    // These three calls come after the blank that opens the job, so each failure finds a job open
    // and must abandon it.
    for (const char* member : {"GetDeviceCaps", "Width", "setTargetDevice"}) {
        SCOPED_TRACE(member);
        fake::FakePlatform desktop;
        auto window = desktop.loadWindow(documentWindow());
        desktop.printer().failCall(member, platform::Failure::General);

        EXPECT_THROW(
            SetTargetDevice(desktop.printer(), window->richTextBox("RichTextBox1"), 1440, 1440),
            platform::PlatformError);
        EXPECT_FALSE(desktop.printer().jobOpen());
        EXPECT_EQ(fake::linesAfter(desktop.journal(), "printer ").back(), "KillDoc");
    }
}

TEST_F(SetTargetDeviceTest, AGeometryBeyond32BitsIsAFailureNotAWrongWidth) {
    // Ten billion twips exceed the 32-bit limit of 2147483647 on either side of zero. Infinity and
    // NaN have no integer value, and converting them is undefined in C++, so they have to be
    // refused before the conversion.
    for (double width : {1e10, -1e10, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(width);
        printer().paperWidth = width;
        EXPECT_THROW(SetTargetDevice(printer(), control(), 1440, 1440), platform::PlatformError);
        EXPECT_FALSE(printer().jobOpen());
    }
    // Back to normal paper, so that the margins alone cause the failure: 12240 minus the smallest
    // 32-bit value is 2147495888, more than 32 bits can hold.
    printer().paperWidth = 12240;
    EXPECT_THROW(SetTargetDevice(printer(), control(), std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min()),
                 platform::PlatformError);
}

}  // namespace
}  // namespace kestrelle::printing
