// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "document_window.h"
#include "fake/fake_platform.h"
#include "platform/platform_error.h"
#include "printing/PrintSupport.h"

namespace kestrelle::printing {
namespace {

using testing::ElementsAre;

// The document control with its text, on the scripted printer: Letter paper, printing from
// its edge, a page taking ten characters.
class PrintDocumentTest : public testing::Test {
protected:
    // Ten characters a page make the breaks easy to foresee: pages start at characters 0, 10, 20
    // and so on.
    PrintDocumentTest() { printer().charactersPerPage = 10; }

    // Prints with margins of one inch, 1440 twips, on the four sides. What PrintDocument throws
    // passes through to the test.
    void print(const std::string& text) {
        control().setTextRTF(text);
        PrintDocument(printer(), control(), 1440, 1440, 1440, 1440);
    }
    platform::RichTextBox& control() { return window_->richTextBox("RichTextBox1"); }
    fake::FakePrinter& printer() { return desktop_.printer(); }
    std::vector<std::string> printerCalls() {
        return fake::linesAfter(desktop_.journal(), "printer ");
    }
    // The page formatting's calls, from the geometry that it was given on.
    std::vector<std::string> pageCalls() {
        std::vector<std::string> calls = printerCalls();
        // Drops the geometry calls made before the first drawing. If nothing was drawn, the search
        // ends at the end of the list and the result is empty.
        const auto firstDrawing =
            std::find_if(calls.begin(), calls.end(),
                         [](const std::string& call) { return call.starts_with("FormatRange"); });
        calls.erase(calls.begin(), firstDrawing);
        return calls;
    }

    // Must stand before window_, which is loaded from it during construction and is destroyed
    // first.
    fake::FakePlatform desktop_;
    std::unique_ptr<platform::Window> window_ = desktop_.loadWindow(documentWindow());
};

// Letter without an offset: the right edge is 12240 - 1440 = 10800 and the bottom 15840 - 1440 =
// 14400, while the page rectangle is the full paper.
const std::string kRc = "rc 1440 1440 10800 14400 rcPage 0 0 12240 15840";

// The fake printer's device handle is expected to equal the page number, which shows whether a
// drawing went to the current page. The handle appears twice, as the device drawn on and the one
// measured for. The range runs from cpMin to -1, the end of the text, so each page is offered all
// that is left.
std::string drawing(int page, long cpMin) {
    const std::string hdc = std::to_string(page);
    return "FormatRange draw RTFPrint.RichTextBox1 hdc " + hdc + " " + hdc + " " + kRc + " chrg " +
           std::to_string(cpMin) + " -1";
}

TEST_F(PrintDocumentTest, AOnePageDocumentIsOneDrawingThenTheEndOfTheJobThenTheRelease) {
    print("one page");

    // Printing the blank comes first because it opens the job, and the geometry is read inside
    // that job. The device handle is fetched last, just before the drawing that uses it. The
    // release follows EndDoc, when no more pages need the control's cached formatting.
    EXPECT_THAT(printerCalls(),
                ElementsAre("Print \" \"", "GetDeviceCaps 112", "ScaleX 0", "GetDeviceCaps 113",
                            "ScaleY 0", "Width", "Height", "ScaleWidth", "ScaleHeight", "hdc",
                            drawing(1, 0), "EndDoc", "ReleaseFormatting RTFPrint.RichTextBox1"));
    EXPECT_THAT(printer().printedPages(), ElementsAre("one page"));
    EXPECT_FALSE(printer().jobOpen());
}

TEST_F(PrintDocumentTest, EachFurtherPageBeginsWithTheBlankLineAndItsOwnDevice) {
    print("0123456789abcdefghijKLMNO");

    // The 25 characters take three pages, starting at 0, 10 and 20. The handle is fetched again
    // after each NewPage; one kept from the first page would show up as hdc 1 in a later drawing.
    EXPECT_THAT(pageCalls(),
                ElementsAre(drawing(1, 0), "NewPage", "Print \" \"", "hdc", drawing(2, 10),
                            "NewPage", "Print \" \"", "hdc", drawing(3, 20), "EndDoc",
                            "ReleaseFormatting RTFPrint.RichTextBox1"));
    EXPECT_THAT(printer().printedPages(), ElementsAre("0123456789", "abcdefghij", "KLMNO"));
}

struct Document {
    const char* story;
    std::string text;
    std::size_t pages;
};

TEST_F(PrintDocumentTest, EveryCharacterIsPrintedOnceOnAsManyPagesAsItTakes) {
    // The row of mixed characters has 13 of them, so it takes two pages; counted in bytes it would
    // take more. The 995 characters fill 99 pages and leave 5 for the hundredth.
    const Document documents[] = {
        {"empty: one page with only its blank line", "", 1},
        {"exactly one page", "0123456789", 1},
        {"one character over", "0123456789+", 2},
        {"characters of several bytes count once", "åäöüß€漢字🙂aé\nb", 2},
        {"many pages", std::string(995, 'x'), 100},
    };
    for (const Document& document : documents) {
        SCOPED_TRACE(document.story);
        fake::FakePlatform desktop;
        auto window = desktop.loadWindow(documentWindow());
        desktop.printer().charactersPerPage = 10;
        window->richTextBox("RichTextBox1").setTextRTF(document.text);

        PrintDocument(desktop.printer(), window->richTextBox("RichTextBox1"), 1440, 1440, 1440,
                      1440);

        const std::vector<std::string>& pages = desktop.printer().printedPages();
        EXPECT_EQ(pages.size(), document.pages);
        // The pages joined together must give back the text, so a character lost or repeated at a
        // page break shows here.
        EXPECT_EQ(std::accumulate(pages.begin(), pages.end(), std::string()), document.text);
        const std::vector<std::string> calls = fake::linesAfter(desktop.journal(), "printer ");
        // NewPage stands between pages and not after the last one, which EndDoc finishes; a
        // document of one page has none.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "NewPage"), document.pages - 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ReleaseFormatting RTFPrint.RichTextBox1"),
                  1);
        EXPECT_EQ(calls.back(), "ReleaseFormatting RTFPrint.RichTextBox1");
    }
}

// Width and height are in twips. The resolution turns the pixel offsets into twips: 75 pixels at
// 600 dots per inch are 75 × 1440 / 600 = 180.
struct Paper {
    const char* story;
    double width;
    double height;
    double dotsPerInch;
    int offsetX;  // pixels
    int offsetY;
    std::string rectangles;
};

TEST_F(PrintDocumentTest, TheRectanglesPutEachEdgeAtItsMarginFromThePapersEdge) {
    // The last row shows that the two rectangles treat the offset differently. Down the page, 3
    // pixels at 2880 dots per inch are 1.5 twips: the top edge uses the rounded 2, giving 1438,
    // while the page height loses the exact offset twice, 15840 - 3 = 15837.
    const Paper papers[] = {
        {"Letter", 12240, 15840, 600, 0, 0, kRc},
        {"Letter with offsets of 180 twips", 12240, 15840, 600, 75, 50,
         "rc 1260 1320 10620 14280 rcPage 0 0 11880 15600"},
        // 210 x 297 mm: 11905.51 x 16837.80 twips.
        {"A4", 11905.51, 16837.80, 600, 0, 0, "rc 1440 1440 10466 15398 rcPage 0 0 11906 16838"},
        // Half a twip of offset goes to the even 0, one and a half to 2.
        {"offsets of half twips", 12240, 15840, 2880, 1, 3,
         "rc 1440 1438 10800 14398 rcPage 0 0 12239 15837"},
    };
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.story);
        fake::FakePlatform desktop;
        auto window = desktop.loadWindow(documentWindow());
        fake::FakePrinter& printer = desktop.printer();
        printer.paperWidth = paper.width;
        printer.paperHeight = paper.height;
        printer.dotsPerInch = paper.dotsPerInch;
        printer.offsetXPixels = paper.offsetX;
        printer.offsetYPixels = paper.offsetY;

        // The control is left empty, which still gives one drawing, enough to read the rectangles
        // from.
        PrintDocument(printer, window->richTextBox("RichTextBox1"), 1440, 1440, 1440, 1440);

        EXPECT_THAT(
            fake::linesAfter(desktop.journal(), "printer FormatRange draw "),
            ElementsAre("RTFPrint.RichTextBox1 hdc 1 1 " + paper.rectangles + " chrg 0 -1"));
    }
}

TEST_F(PrintDocumentTest, APageThatTakesNothingStopsTheJobInsteadOfPrintingBlankPagesForever) {
    struct Case {
        const char* story;
        long charactersPerPage;
        double paperHeight;
    };
    // The first case has a page of normal size that takes no characters; the second has margins of
    // 2880 twips on 2000 twips of paper. Both must end with the same message.
    const Case cases[] = {
        {"no line fits the page", 0, 15840},
        {"margins taller than the paper", 10, 2000},
    };
    for (const Case& page : cases) {
        SCOPED_TRACE(page.story);
        fake::FakePlatform desktop;
        auto window = desktop.loadWindow(documentWindow());
        desktop.printer().charactersPerPage = page.charactersPerPage;
        desktop.printer().paperHeight = page.paperHeight;
        window->richTextBox("RichTextBox1").setTextRTF("some text");

        // Caught by hand instead of with EXPECT_THROW, because the text of the error is checked
        // too.
        try {
            PrintDocument(desktop.printer(), window->richTextBox("RichTextBox1"), 1440, 1440, 1440,
                          1440);
            ADD_FAILURE() << "the job went on";
        } catch (const platform::PlatformError& error) {
            EXPECT_STREQ(error.what(), kPageHoldsNoLine);
        }
        const std::vector<std::string> calls = fake::linesAfter(desktop.journal(), "printer ");
        // One drawing and no second: the job stops as soon as a page takes no characters, since
        // the next page would start at the same one.
        EXPECT_EQ(
            std::count_if(calls.begin(), calls.end(),
                          [](const std::string& call) { return call.starts_with("FormatRange"); }),
            1);
        // The job is abandoned before the formatting is released, and the release happens although
        // the printing failed.
        EXPECT_THAT(std::vector(calls.end() - 2, calls.end()),
                    ElementsAre("KillDoc", "ReleaseFormatting RTFPrint.RichTextBox1"));
        EXPECT_FALSE(desktop.printer().jobOpen());
        EXPECT_TRUE(desktop.printer().printedPages().empty());
    }
}

TEST_F(PrintDocumentTest, AFailingPrinterAbandonsTheJobAndPassesItsFailureOn) {
    struct Case {
        const char* member;
        bool formatted;  // the page formatting had begun
    };
    // Listed in the order in which a job first reaches them. The text below has 26 characters, so
    // it needs a second page and NewPage is really called.
    const Case cases[] = {
        {"GetDeviceCaps", false}, {"Height", false}, {"ScaleWidth", false}, {"hdc", false},
        {"FormatRange", true},    {"NewPage", true}, {"EndDoc", true},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.member);
        fake::FakePlatform desktop;
        auto window = desktop.loadWindow(documentWindow());
        desktop.printer().charactersPerPage = 10;
        desktop.printer().failCall(failing.member, platform::Failure::General);
        window->richTextBox("RichTextBox1").setTextRTF("more than one page of text");

        EXPECT_THROW(PrintDocument(desktop.printer(), window->richTextBox("RichTextBox1"), 1440,
                                   1440, 1440, 1440),
                     platform::PlatformError);

        // The release is expected once FormatRange has been called, even if that very call failed.
        // A failure before it, up to fetching hdc, has no formatting to release, and KillDoc is
        // then the last call.
        std::vector<std::string> ending{"KillDoc"};
        if (failing.formatted) ending.push_back("ReleaseFormatting RTFPrint.RichTextBox1");
        const std::vector<std::string> calls = fake::linesAfter(desktop.journal(), "printer ");
        EXPECT_EQ(std::vector(calls.end() - static_cast<long>(ending.size()), calls.end()), ending);
        EXPECT_FALSE(desktop.printer().jobOpen());
        EXPECT_TRUE(desktop.printer().printedPages().empty());
    }
}

TEST_F(PrintDocumentTest, AJobThatCannotBeginLeavesNothingToAbandon) {
    // Print is the call that opens the job. When it fails there is no job, so neither KillDoc nor
    // a release may follow.
    printer().failCall("Print", platform::Failure::General);

    EXPECT_THROW(print("text"), platform::PlatformError);
    EXPECT_THAT(printerCalls(), ElementsAre("Print \" \""));
}

}  // namespace
}  // namespace kestrelle::printing
