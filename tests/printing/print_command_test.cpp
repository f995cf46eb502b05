// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "editor/frmMain.h"
#include "editor/toolbar_buttons.h"
#include "fake/fake_platform.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "printing/PrintSupport.h"

namespace kestrelle::printing {
namespace {

using testing::ElementsAre;

// Gives the print, preview and print setup commands to the main window on a fake desktop, then
// reads back what the desktop recorded. The journal holds pointer, status, printer and message
// steps in one sequence, so the tests can check their order as well as their content. Most tests
// share the fixture's started program and its typed letter; the failure test builds a new program
// for each case.
const fake::StatusText kPrinting{"Printing Current Document", true};
const fake::StatusText kReady{"Press F1 to get Help", true};

// The program as it starts, with a letter typed into its document.
class PrintCommandTest : public testing::Test {
protected:
    PrintCommandTest() {
        main_.Start();
        document().type("Dear reader,\nthis is the letter.");
        document().releaseMouseButton();
        window().openMenu("mnuFile");
    }

    fake::FakeMainWindow& window() { return desktop_.mainWindow(); }
    fake::FakeRichTextBox& document() {
        return desktop_.window("RTFPrint").richTextBox("RichTextBox1");
    }
    fake::FakePrinter& printer() { return desktop_.printer(); }
    // The journal from the command's first step on.
    std::vector<std::string> commandJournal() {
        const fake::Journal& journal = desktop_.journal();
        // Searched from the end, so that after several prints in one test the steps are those of
        // the latest. base() of a reverse iterator points one past the element found, hence the
        // minus one. Call this only after a print has put its hourglass line in the journal.
        const auto first = std::find(journal.rbegin(), journal.rend(), "pointer frmMain hourglass");
        return {first.base() - 1, journal.end()};
    }

    fake::FakePlatform desktop_;
    // Has to stay below desktop_, which it is constructed with: members are built in this order
    // and destroyed in reverse.
    editor::frmMain main_{desktop_};
};

// One way to give the print command. story names the case when a check fails; print has to return
// true for the case to go on.
struct Way {
    const char* story;
    std::function<bool(fake::FakeMainWindow&)> print;
};

TEST_F(PrintCommandTest, PrintsTheDocumentUnderTheHourglassAndTheStatusThatSaysSo) {
    const Way ways[] = {
        {"menu", [](fake::FakeMainWindow& window) { return window.choose("mnuFilePrint"); }},
        {"Ctrl+P", [](fake::FakeMainWindow& window) { return window.press("Ctrl+P"); }},
        {"toolbar",
         [](fake::FakeMainWindow& window) { return window.clickButton(editor::toolbar::kPrint); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.story);
        // The status texts pile up over the three passes, so only those from this index on belong
        // to the current one.
        const std::size_t statusesBefore = window().statusTexts().size();

        ASSERT_TRUE(way.print(window()));

        const std::vector<std::string> steps = commandJournal();
        // Only the first four and the last five steps are compared. The drawing calls between them
        // are left open here.
        EXPECT_THAT(std::vector(steps.begin(), steps.begin() + 4),
                    ElementsAre("pointer frmMain hourglass", "status Printing Current Document",
                                "refresh", "printer Print \" \""));
        EXPECT_THAT(
            std::vector(steps.end() - 5, steps.end()),
            ElementsAre("printer EndDoc", "printer ReleaseFormatting RTFPrint.RichTextBox1",
                        "pointer frmMain default", "status Press F1 to get Help", "refresh"));
        EXPECT_THAT(std::vector(window().statusTexts().begin() + statusesBefore,
                                window().statusTexts().end()),
                    ElementsAre(kPrinting, kReady));
        // The same single page is expected in each pass, so the list has to hold the latest job's
        // pages and not the sum of all jobs so far.
        EXPECT_THAT(printer().printedPages(), ElementsAre("Dear reader,\nthis is the letter."));
        EXPECT_TRUE(desktop_.messages().empty());
    }
}

// The preview draws the very pages Print draws, with the same calls, on the current printer.
TEST_F(PrintCommandTest, PrintPreviewShowsThePagesPrintWouldPrint) {
    printer().offsetXPixels = 75;
    // The printer's calls from the journal's line `from` on.
    const auto printerCalls = [this](std::size_t from) {
        std::vector<std::string> calls;
        // The start is a line number and not an iterator, as the journal goes on growing between
        // the calls. Pointer, status and message lines are left out, since only the printer's work
        // has to match.
        for (std::size_t line = from; line < desktop_.journal().size(); ++line) {
            if (desktop_.journal()[line].starts_with("printer ")) {
                calls.push_back(desktop_.journal()[line]);
            }
        }
        return calls;
    };
    const std::size_t beforePreview = desktop_.journal().size();
    ASSERT_TRUE(window().choose("mnuFilePrintPreview"));
    const std::vector<std::string> previewed = printerCalls(beforePreview);
    const std::size_t beforePrint = desktop_.journal().size();
    main_.mnuFilePrint_Click();

    // Without this, two empty lists would pass the comparison below.
    EXPECT_THAT(previewed, testing::Contains("printer EndDoc"));
    EXPECT_EQ(printerCalls(beforePrint), previewed);
    EXPECT_TRUE(desktop_.messages().empty());

    // A preview that cannot be made says why, as Print does.
    printer().failCall("FormatRange", platform::Failure::General);
    // The command counts as taken even when the preview fails: the failure comes as a message, not
    // as a false result.
    ASSERT_TRUE(window().choose("mnuFilePrintPreview"));
    EXPECT_THAT(desktop_.messages(),
                ElementsAre(fake::Message{
                    "The document could not be printed.  the printer failed in FormatRange", 16,
                    "Protection Error"}));
    EXPECT_FALSE(printer().jobOpen());
}

TEST_F(PrintCommandTest, PrintsInsideOneInchMarginsOnEverySide) {
    printer().offsetXPixels = 75;  // 180 twips
    printer().offsetYPixels = 50;  // 120 twips

    main_.mnuFilePrint_Click();

    // An inch is 1440 twips, and the rectangle is measured from the corner of the printable area.
    // Left is 1440 - 180 = 1260 and top is 1440 - 120 = 1320. On paper of 12240 by 15840 twips,
    // right is 12240 - 1440 - 180 = 10620 and bottom is 15840 - 1440 - 120 = 14280. The page
    // rectangle loses the offset on both sides: 12240 - 360 = 11880 and 15840 - 240 = 15600.
    EXPECT_THAT(fake::linesAfter(desktop_.journal(), "printer FormatRange draw "),
                ElementsAre("RTFPrint.RichTextBox1 hdc 1 1 rc 1260 1320 10620 14280 rcPage 0 0 "
                            "11880 15600 chrg 0 -1"));
}

// script makes the fake printer fail in one way; reason is the end of the message the user then
// has to see.
struct Failure {
    const char* story;
    std::function<void(fake::FakePrinter&)> script;
    std::string reason;
};

TEST_F(PrintCommandTest, APrinterFailureIsToldAndTheProgramGoesOn) {
    const Failure failures[] = {
        {"the job cannot start",
         [](fake::FakePrinter& printer) {
             printer.failCall("FormatRange", platform::Failure::General);
         },
         "the printer failed in FormatRange"},
        {"the job cannot end",
         [](fake::FakePrinter& printer) { printer.failCall("EndDoc", platform::Failure::General); },
         "the printer failed in EndDoc"},
        {"the page holds no line", [](fake::FakePrinter& printer) { printer.paperHeight = 2000; },
         kPageHoldsNoLine},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.story);
        // Built anew and not taken from the fixture, so that a failure scripted for one case
        // cannot reach the next and the message list starts empty.
        fake::FakePlatform desktop;
        editor::frmMain main(desktop);
        main.Start();
        desktop.window("RTFPrint").richTextBox("RichTextBox1").type("the letter");
        // Marked as changed beforehand, so that the check for "Y" below shows that a failed print
        // leaves the mark alone.
        main.setDocDirty("Y");
        failure.script(desktop.printer());

        ASSERT_TRUE(desktop.mainWindow().press("Ctrl+P"));

        EXPECT_THAT(desktop.messages(), ElementsAre(fake::Message{
                                            "The document could not be printed.  " + failure.reason,
                                            16, "Protection Error"}));
        // Nothing of the job is printed, and the user is back where they were.
        EXPECT_FALSE(desktop.printer().jobOpen());
        // This matters most when EndDoc fails: the page has been drawn by then, but still must not
        // count as printed.
        EXPECT_TRUE(desktop.printer().printedPages().empty());
        EXPECT_EQ(desktop.mainWindow().mousePointer(), platform::MousePointer::Default);
        EXPECT_EQ(desktop.mainWindow().statusTexts().back(), kReady);
        EXPECT_EQ(main.document().Text(), "the letter");
        EXPECT_EQ(main.DocDirty(), "Y");
        EXPECT_FALSE(desktop.ended());
        // The pointer and status come back before the message is shown.
        const fake::Journal& journal = desktop.journal();
        EXPECT_TRUE(fake::inOrder(
            journal, {"pointer frmMain default", "status Press F1 to get Help", "refresh",
                      "message The document could not be printed.  " + failure.reason}));
    }
}

TEST_F(PrintCommandTest, PrintSetupShowsThePrinterDialogInItsSetupFormAndKeepsTheChoice) {
    // The answer has to be in place before the command that opens the dialog.
    desktop_.willChoosePrinter("Office Laser");
    ASSERT_TRUE(window().choose("mnuFilePrintSetup"));

    ASSERT_EQ(desktop_.printerDialogs().size(), 1u);
    EXPECT_EQ(desktop_.printerDialogs()[0].Flags,
              platform::DialogFlags{platform::DialogFlag::PrintSetup});
    EXPECT_EQ(printer().deviceName, "Office Laser");

    // Cancelling the second dialog must leave the printer chosen in the first and must not be
    // reported as an error.
    desktop_.willCancelPrinterDialog();
    ASSERT_TRUE(window().choose("mnuFilePrintSetup"));

    EXPECT_EQ(printer().deviceName, "Office Laser");
    EXPECT_TRUE(desktop_.messages().empty());
}

}  // namespace
}  // namespace kestrelle::printing
