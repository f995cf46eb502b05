// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <tuple>

#include "age/age_files.h"
#include "fake/fake_platform.h"
#include "files/bytes.h"
#include "start/frmStart.h"
#include "support/temp_folder.h"

namespace kestrelle::start_test {
namespace {

using platform::ControlKind;

// Drives the welcome window, frmStart, on a fake desktop that keeps windows, settings, messages
// and a journal of steps in memory. A test makes the desktop first, since frmStart works on it,
// then calls Show, or Start where the saved choice decides, and presses OK or the close box. OK
// leads to the main and document windows; until then main() is null and files named at start or
// handed over wait unopened. The results are read from the journal, the fake windows and the
// document's text, with real files in a temporary folder where one is needed.
struct ExpectedControl {
    ControlKind kind;
    std::string name;
    platform::TwipRect place;
    // Empty means that the design must set no colour. That differs from 0x000000, which demands an
    // explicit black.
    std::optional<std::uint32_t> colour;
    // Empty means that the control must name no font of its own.
    std::optional<platform::FontSpec> font;
};

// Red, green and blue from the highest byte down, so blue fills the lowest.
constexpr std::uint32_t kBlue = 0x0000FF;

// Turns a place into a tuple, which compares member by member and lets a failed check print all
// four numbers.
std::tuple<double, double, double, double> fields(const platform::TwipRect& place) {
    return {place.left, place.top, place.width, place.height};
}

TEST(WelcomeWindow, IsTheOnlyWindowAtStartCentredOnTheScreenWithItsControls) {
    fake::FakePlatform desktop;
    desktop.screen = {28801, 16201};  // odd sizes: the halves keep their fractions
    start::frmStart welcome(desktop);
    welcome.Show();

    fake::FakeWindow& window = desktop.window("frmStart");
    EXPECT_TRUE(window.visible());
    EXPECT_EQ(window.caption(), "Kestrelle v1.2 - Welcome to Kestrelle");
    // Centred means half of what the window leaves free: (28801 - 6690) / 2 = 11055.5 across and
    // (16201 - 4140) / 2 = 6030.5 down. Rounding to whole twips would fail here.
    EXPECT_EQ(fields(window.place()), fields({11055.5, 6030.5, 6690, 4140}));
    // The fake throws when asked for a main window that does not exist, so the throw proves that
    // none was made.
    EXPECT_THROW(desktop.mainWindow(), std::logic_error);
    EXPECT_FALSE(desktop.loaded("RTFPrint"));

    const platform::FormSpec& design = window.design();
    // The main window does not exist yet, so this window cannot sit inside it.
    EXPECT_EQ(design.parent, platform::WindowParent::Desktop);
    EXPECT_EQ(design.border, platform::BorderStyle::FixedSingle);
    EXPECT_FALSE(design.minButton);
    EXPECT_FALSE(design.maxButton);
    EXPECT_FALSE(design.showInTaskbar);

    // The order counts: the loop below compares the design's controls with these index by index.
    const std::vector<ExpectedControl> controls{
        {ControlKind::Image, "imgProt", {75, 285, 480, 480}, {}, {}},
        {ControlKind::Label,
         "lblTitle",
         {870, 300, 2280, 495},
         kBlue,
         platform::FontSpec{"Times New Roman", 20.25, true, true}},
        {ControlKind::Frame, "fraStart", {105, 990, 6510, 345}, {}, {}},
        {ControlKind::Label,
         "lblDescription",
         {180, 1605, 6405, 780},
         kBlue,
         platform::FontSpec{"MS Sans Serif", 9.75}},
        {ControlKind::Label,
         "lbl32Bit",
         {1545, 2550, 3555, 255},
         0x000000,
         platform::FontSpec{"MS Sans Serif", 8.25, true}},
        {ControlKind::Frame, "fraStart2", {105, 2760, 6510, 345}, {}, {}},
        {ControlKind::Button, "cmdStart", {2715, 3420, 1215, 345}, {}, {}},
        {ControlKind::CheckBox, "chkShowAtStart", {1545, 3105, 3555, 300}, {}, {}},
    };
    // Stops the test on a different count, since the loop indexes both lists with the same i.
    ASSERT_EQ(design.controls.size(), controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ExpectedControl& expected = controls[i];
        const platform::ControlSpec& control = design.controls[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(control.name, expected.name);
        EXPECT_EQ(control.kind, expected.kind);
        EXPECT_EQ(fields(control.place), fields(expected.place));
        EXPECT_EQ(control.foreColour, expected.colour);
        // Asserted because the lines below read through both fonts; past this point either both
        // are there or neither is.
        ASSERT_EQ(control.font.has_value(), expected.font.has_value());
        if (expected.font) {
            EXPECT_EQ(control.font->name, expected.font->name);
            // The sizes are whole quarters of a point, which binary floating point holds exactly,
            // so no tolerance is needed.
            EXPECT_EQ(control.font->points, expected.font->points);
            EXPECT_EQ(control.font->bold, expected.font->bold);
            EXPECT_EQ(control.font->italic, expected.font->italic);
        }
    }
    EXPECT_EQ(window.control("imgProt").picture, "kestrelle");
    EXPECT_EQ(window.control("lblTitle").text, "Kestrelle v1.2");
    EXPECT_TRUE(window.control("lblDescription").centred);
    EXPECT_TRUE(window.control("lbl32Bit").centred);
    EXPECT_EQ(window.control("fraStart").text, "");
    EXPECT_EQ(window.control("fraStart2").text, "");
    // The & marks the letter after it as the access key.
    EXPECT_EQ(window.control("cmdStart").text, "&OK");
    EXPECT_EQ(window.control("chkShowAtStart").text, "&Show this window at every start");
    // Nothing has been saved on this new desktop, so a first start has the box ticked.
    EXPECT_TRUE(window.checkBox("chkShowAtStart").checked());
}

// Unticked, the next start opens the main window at once, as OK does; ticked again, the
// welcome window is back.
TEST(WelcomeWindow, UntickedTheNextStartOpensTheMainWindowAtOnce) {
    // One desktop serves all three starts, so its settings outlive each frmStart as they would
    // outlive a run of the program.
    fake::FakePlatform desktop;
    {
        start::frmStart welcome(desktop);
        welcome.Start();
        // The box starts ticked, so one click clears it.
        desktop.window("frmStart").click("chkShowAtStart");
        EXPECT_FALSE(desktop.window("frmStart").checkBox("chkShowAtStart").checked());
        desktop.window("frmStart").click("cmdStart");
    }
    {
        // A new object with no memory of the first: the choice can reach it only through the
        // desktop's settings.
        start::frmStart welcome(desktop);
        welcome.Start();
        EXPECT_FALSE(desktop.loaded("frmStart"));
        // Asserted with the welcome window absent: Start has gone on to the main window without
        // any click.
        ASSERT_NE(welcome.main(), nullptr);
        EXPECT_TRUE(desktop.mainWindow().shown());
        EXPECT_TRUE(desktop.window("RTFPrint").visible());
        EXPECT_EQ(desktop.currentFolder, "program-folder");
    }
    // Written straight to the settings, because the welcome window with its box is not open to be
    // ticked.
    desktop.settings().setText("start/showWelcome", "true");
    start::frmStart welcome(desktop);
    welcome.Start();
    EXPECT_TRUE(desktop.window("frmStart").visible());
    EXPECT_TRUE(desktop.window("frmStart").checkBox("chkShowAtStart").checked());
}

// The window's text has to say plainly how little the protected format hides.
TEST(WelcomeWindow, PromisesNoSecrecyThatTheProtectedFormatCannotKeep) {
    fake::FakePlatform desktop;
    start::frmStart welcome(desktop);
    welcome.Show();
    const std::string description = desktop.window("frmStart").control("lblDescription").text;

    // Looks for the telling phrases only, so the words around them may change without breaking the
    // test.
    EXPECT_THAT(description, testing::HasSubstr("casual readers cannot view the contents"));
    EXPECT_THAT(description, testing::HasSubstr("Not encryption"));
    // The match minds upper and lower case, so "Not encryption" above does not trip it.
    EXPECT_THAT(description, testing::Not(testing::HasSubstr("Encrypt them")));
#if defined(__linux__)
    // The wording follows the pointer size of the build: 8 bytes must give the 64-bit text,
    // anything else the 32-bit one.
    EXPECT_EQ(desktop.window("frmStart").control("lbl32Bit").text,
              sizeof(void*) == 8 ? "Full 64-Bit Linux Based Application"
                                 : "Full 32-Bit Linux Based Application");
#endif
}

// The welcome window stays loaded, though hidden, until both other windows show, and its pointer
// is set back before it unloads.
TEST(WelcomeWindow, OkOpensTheMainAndDocumentWindowsInItsOrderAndLeavesForGood) {
    fake::FakePlatform desktop;
    start::frmStart welcome(desktop);
    welcome.Show();

    desktop.window("frmStart").click("cmdStart");

    // Checks the order and lets other steps stand between those listed; the close box test below
    // compares the whole journal instead.
    EXPECT_TRUE(fake::inOrder(
        desktop.journal(),
        {"load frmStart", "show frmStart", "pointer frmStart hourglass", "folder program-folder",
         "hide frmStart", "load frmMain", "show frmMain", "load RTFPrint", "show RTFPrint",
         "pointer frmStart default", "unload frmStart"}));
    EXPECT_FALSE(desktop.loaded("frmStart"));
    EXPECT_TRUE(desktop.mainWindow().shown());
    EXPECT_TRUE(desktop.window("RTFPrint").visible());
    EXPECT_EQ(desktop.currentFolder, "program-folder");
    // Unloading the welcome window after OK must not end the program, while unloading it by the
    // close box does.
    EXPECT_FALSE(desktop.ended());
    ASSERT_NE(welcome.main(), nullptr);
}

// Closing the window is the way out of the program, not a second way to say OK.
TEST(WelcomeWindow, CloseBoxEndsTheProgramWithoutAnyStepOfOk) {
    fake::FakePlatform desktop;
    start::frmStart welcome(desktop);
    welcome.Show();

    desktop.window("frmStart").pressCloseBox();

    EXPECT_TRUE(desktop.ended());
    EXPECT_FALSE(desktop.loaded("frmStart"));
    EXPECT_THROW(desktop.mainWindow(), std::logic_error);
    EXPECT_EQ(welcome.main(), nullptr);
    // Still empty, because changing to the program's folder is one of the steps of OK.
    EXPECT_EQ(desktop.currentFolder, "");
    // The complete journal: any further step would fail, and the end must come after the unload.
    EXPECT_THAT(desktop.journal(),
                testing::ElementsAre("load frmStart", "show frmStart", "unload frmStart", "end"));
}

// One row for a file named at start: what lies at that name, the text the document must then hold
// and the messages the user must see.
struct StartFile {
    std::string story;
    std::string name;
    std::string expectedText;
    std::vector<fake::Message> expectedMessages;
    bool read = true;  // false: refused before Open reads it
};

// Each row runs a whole start, from the welcome window through OK, on a desktop and folder of its
// own.
TEST(WelcomeWindow, FileNamedAtStartOpensAsByOpenOnceTheMainWindowShows) {
    const fake::Message openFailure{
        "An error occured opening the file.  Ensure it is a valid (.TXT) file and is not in use "
        "by another program.",
        16, "Protection Error"};
    // The folder carries a .txt name, so it is told from a text file by what it is and not by its
    // extension.
    const std::vector<StartFile> files{
        {"a text file", "letter.txt", "Dear Ann,\n", {}},
        // Told, where Open is silent: the user named it and expects its text.
        {"a missing file, which says so", "missing.txt", "", {openFailure}, false},
        {"a folder", "folder.txt", "", {openFailure}},
    };
    for (const StartFile& file : files) {
        SCOPED_TRACE(file.story);
        test_support::TempFolder folder;
        // Written with CR LF line ends; the document's text has a plain newline for each, as the
        // expected text shows.
        folder.write("letter.txt", "Dear Ann,\r\n");
        // Both entries are made for every row. Only missing.txt is never created, which is what
        // its row relies on.
        std::filesystem::create_directory(folder.path("folder.txt"));
        fake::FakePlatform desktop;
        start::frmStart welcome(desktop, {folder.path(file.name)});
        welcome.Show();
        // No text may reach the document while the welcome window still waits for OK.
        EXPECT_TRUE(fake::linesAfter(desktop.journal(), "TextRTF ").empty());

        desktop.window("frmStart").click("cmdStart");

        // The rows that fail expect no text, so they have no text step to look for.
        if (!file.expectedText.empty()) {
            EXPECT_TRUE(fake::inOrder(desktop.journal(),
                                      {"show frmMain", "show RTFPrint", "unload frmStart",
                                       "TextRTF RTFPrint.RichTextBox1 = " + file.expectedText}));
        }
        // After a failure the document must be there and empty.
        EXPECT_EQ(welcome.main()->document().Text(), file.expectedText);
        if (file.read) {
            // The folder's path is kept as well: the name is set even where the reading then
            // fails.
            EXPECT_EQ(welcome.main()->cdbOpenFile.FileName, folder.path(file.name));
        }
        // Asserted because the loop reads the messages by the index of the expected ones. For the
        // text file both counts are zero.
        ASSERT_EQ(desktop.messages().size(), file.expectedMessages.size());
        for (std::size_t i = 0; i < file.expectedMessages.size(); ++i) {
            // The open failure message, then the reason on a line of its own.
            EXPECT_TRUE(
                desktop.messages()[i].text.starts_with(file.expectedMessages[i].text + "\n"))
                << desktop.messages()[i].text;
        }
        // Loading a file, or failing to, must not count as an edit by the user.
        EXPECT_EQ(welcome.main()->DocDirty(), "N");
    }
}

// A double-click on a protected file hands it to the program, which opens the UNProtect dialog for
// it, without asking for a file again; an encrypted file asks its passphrase, as Open does.
TEST(WelcomeWindow, ProtectedFileNamedAtStartOpensTheUnprotectDialogForIt) {
    test_support::TempFolder folder;
    // A single line, which the dialog is to refuse further down; the name alone is enough to bring
    // the dialog up.
    folder.write("letter.KST", "not protected\r\n");
    fake::FakePlatform desktop;
    start::frmStart welcome(desktop, {folder.path("letter.KST")});
    welcome.Show();
    desktop.window("frmStart").click("cmdStart");

    ASSERT_TRUE(desktop.loaded("frmUNProtect"));
    // The file is already known, so asking for one would be a question too many.
    EXPECT_TRUE(desktop.fileDialogs().empty());
    EXPECT_TRUE(fake::inOrder(desktop.journal(), {"show frmMain", "show RTFPrint",
                                                  "unload frmStart", "show frmUNProtect"}));
    // The dialog works on the file named: this one has too few lines to be a protected file.
    desktop.window("frmUNProtect").type("txtGetPassword", "secret");
    // The refusal comes only now, when the password is confirmed, and not when the dialog opens.
    desktop.window("frmUNProtect").click("cmdYes");
    ASSERT_EQ(desktop.messages().size(), 1u);
    // The message has to contain the full path, which shows that the dialog took over the file
    // named at start.
    EXPECT_NE(desktop.messages()[0].text.find(folder.path("letter.KST")), std::string::npos)
        << desktop.messages()[0].text;
}

// A later start of the program hands its file to this one: while the welcome window shows it
// waits for OK, as the file named at start does; afterwards it opens at once and the main window
// comes to the front.
TEST(WelcomeWindow, FilesALaterStartHandsOverOpenAfterOkOrAtOnce) {
    test_support::TempFolder folder;
    folder.write("first.txt", "first\r\n");
    folder.write("second.txt", "second\r\n");
    fake::FakePlatform desktop(folder.path("state"));
    start::frmStart welcome(desktop);
    welcome.Show();
    // Only kept for later: main() is still null after this call, and the file opens with the OK
    // below.
    welcome.openHanded({folder.path("first.txt")});
    EXPECT_EQ(welcome.main(), nullptr);
    desktop.window("frmStart").click("cmdStart");
    EXPECT_EQ(welcome.main()->document().Text(), "first\n");
    // Showing the main window for the first time does not count as bringing it to the front.
    EXPECT_EQ(desktop.mainWindow().timesBroughtToFront(), 0);

    // With the main window open there is nothing to wait for: the second text takes the place of
    // the first within this call.
    welcome.openHanded({folder.path("second.txt")});
    EXPECT_EQ(welcome.main()->document().Text(), "second\n");
    EXPECT_EQ(desktop.mainWindow().timesBroughtToFront(), 1);
    welcome.openHanded({});  // a start without a file only brings the program forward
    // The count goes from 1 to 2 though no file came, so coming forward does not depend on opening
    // one.
    EXPECT_EQ(desktop.mainWindow().timesBroughtToFront(), 2);
}

TEST(WelcomeWindow, EncryptedFileNamedAtStartAsksItsPassphrase) {
    test_support::TempFolder folder;
    const std::string path = folder.path("letter.txt.age");
    // The file is encrypted for real. The work factor of 1 keeps deriving the key from the
    // passphrase cheap, so the test stays quick.
    ASSERT_EQ(age::encryptFromMemory(files::bytesOf("Dear Ann,\r\n"), path, "open sesame",
                                     files::systemFiles(), {.workFactor = 1})
                  .outcome,
              age::Outcome::Completed);
    fake::FakePlatform desktop;
    // Set before the click, because the question is asked and answered while OK is still being
    // handled.
    desktop.willTypePassphrase("open sesame");
    start::frmStart welcome(desktop, {path});
    welcome.Show();
    desktop.window("frmStart").click("cmdStart");

    // Exactly one question: the right passphrase must not be asked for again.
    ASSERT_EQ(desktop.passphraseQuestions().size(), 1u);
    EXPECT_EQ(desktop.passphraseQuestions()[0].caption, "Open an Encrypted File");
    EXPECT_EQ(welcome.main()->document().Text(), "Dear Ann,\n");
    EXPECT_TRUE(desktop.fileDialogs().empty());
}

// A copy an earlier version left, as it wrote it (its runs had no locks), is offered once the
// main window shows, over the file named at start.
TEST(WelcomeWindow, OkOffersTheUnsavedTextALostRunLeftOverTheFileNamed) {
    // Two ways to answer the same offer: recovering puts the lost text in place of the file's,
    // while putting it off leaves the file's text alone.
    const struct {
        const char* story;
        const char* button;
        std::string text;
    } rows[] = {
        {"recovered", "cmdRecover", "lost\nwork"},
        {"kept", "cmdLater", "Dear Ann,\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.story);
        test_support::TempFolder folder;
        folder.write("letter.txt", "Dear Ann,\r\n");
        std::filesystem::create_directories(folder.path("state/recovery"));
        // The first line is the header. What follows it is the text, and it comes back with its
        // newline unchanged when recovered.
        folder.write("state/recovery/copy-0123456789abcdef.recovery",
                     "kestrelle-recovery 1 plain UTF-8 nobom crlf nokept \nlost\nwork");
        // The desktop keeps its state in the folder where the copy was just placed; with another
        // folder nothing would be offered.
        fake::FakePlatform desktop(folder.path("state"));
        start::frmStart welcome(desktop, {folder.path("letter.txt")});
        welcome.Show();
        desktop.window("frmStart").click("cmdStart");

        // The file named at start is already open behind the offer, before any button is pressed.
        EXPECT_EQ(welcome.main()->document().Text(), "Dear Ann,\n");
        EXPECT_EQ(desktop.window("frmRecovery").listBox("lstCopies").lines(),
                  std::vector<std::string>{"A new document"});
        desktop.window("frmRecovery").click(row.button);
        // Neither answer may bring up a message, as both are ordinary outcomes.
        EXPECT_TRUE(desktop.messages().empty());
        EXPECT_EQ(welcome.main()->document().Text(), row.text);
    }
}

}  // namespace
}  // namespace kestrelle::start_test
