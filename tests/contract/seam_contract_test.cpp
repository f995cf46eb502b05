// SPDX-License-Identifier: MIT
// The promises of the platform seam, checked alike on the scripted platform that the form tests
// run on and on the Qt platform that the program runs on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fake_desk.h"
#include "platform/platform_error.h"
#include "qt_desk.h"
#include "support/temp_folder.h"
#include "text/decoded_document.h"
#include "text/text_pieces.h"
#include "text/utf8.h"

namespace kestrelle::contract {
namespace {

using platform::CommonDialog;
using platform::Failure;
using platform::PlatformError;

// Builds the file a text should give: a CR before each LF and every other character as it is, so
// "a\nb" becomes "a\r\nb". A text that already held CR LF would get a second CR, so it is called
// only with texts whose line ends are single LFs.
std::string withCrLf(const std::string& text) {
    std::string file;
    for (char c : text) {
        if (c == '\n') file += '\r';
        file += c;
    }
    return file;
}

// All the pieces of the text Save is given, joined, read on another thread as Save reads them.
std::string joinedPieces(const std::function<std::unique_ptr<text::TextPieces>()>& taken) {
    std::string joined;
    // The pieces are taken, read and destroyed on the new thread. The join comes before the
    // return, so the captured references stay valid and joined is read only after the last write
    // to it.
    std::thread([&] {
        const std::unique_ptr<text::TextPieces> pieces = taken();
        while (const std::optional<std::string_view> piece = pieces->next()) joined += *piece;
    }).join();
    return joined;
}

// The document control's events that one step raised.
struct Counts {
    int selChange;
    int change;
    int mouseUp;
    // The counts are compared as a whole, so a step that raises an event too many fails just like
    // one that raises too few.
    bool operator==(const Counts&) const = default;
};

// googletest finds this function by the argument's namespace and uses it in failure messages,
// which then name the events; without it the struct would be printed as raw bytes.
void PrintTo(const Counts& counts, std::ostream* out) {
    *out << "SelChange " << counts.selChange << ", Change " << counts.change << ", MouseUp "
         << counts.mouseUp;
}

template <typename Desk>
class Seam : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each begins with a desk whose windows are
    // loaded but not yet shown. The base class depends on the type parameter, which is why the
    // tests have to write this->desk.
    Desk desk;
};

// The tests are written against a type still open. They run only once they are registered and
// instantiated at the end, where the two desks are named.
TYPED_TEST_SUITE_P(Seam);

TYPED_TEST_P(Seam, EveryLineEndIsOneNewLineInTextAndCrLfInThePlainTextFile) {
    auto& desk = this->desk;
    const struct {
        std::string content;
        std::string text;
    } cases[] = {
        {"one\r\ntwo\r\n", "one\ntwo\n"},
        {"one\ntwo", "one\ntwo"},
        {"one\rtwo\r\rthree", "one\ntwo\n\nthree"},
        // Mixed: the LFs break lines, each CR is kept as the character of its byte.
        {"mixed\r\nends\nand\ronly\n\r",
         "mixed\xEE\xBC\x8D\nends\nand\xEE\xBC\x8Donly\n\xEE\xBC\x8D"},
        {"caf\xC3\xA9\r\n\xF0\x9F\x98\x80", "caf\xC3\xA9\n\xF0\x9F\x98\x80"},
        {"", ""},
        {"{\\rtf1\\ansi one\\par two\\line three}", "one\ntwo\nthree"},
    };
    // One expected text serves three readings: Text(), the pieces that Save takes, and the plain
    // text file, where each LF gets its CR. This part needs no visible window, as nothing is
    // typed.
    for (const auto& [content, text] : cases) {
        desk.document().setTextRTF(content);
        EXPECT_EQ(desk.document().Text(), text) << content;
        EXPECT_EQ(joinedPieces(desk.document().textInPieces()), text) << content;
        EXPECT_EQ(desk.document().plainTextFile(), withCrLf(text)) << content;
    }

    // Typing needs a visible form; on the scripted desk it does nothing before show(). The text is
    // then emptied, so that what was typed is all there is and the last case's rich text is gone.
    desk.show();
    desk.document().setTextRTF("");
    desk.type("typed\nlines\n");
    EXPECT_EQ(desk.document().Text(), "typed\nlines\n");
    EXPECT_EQ(desk.document().plainTextFile(), "typed\r\nlines\r\n");
    // Save's pieces are of the text as it was when taken.
    const std::function<std::unique_ptr<text::TextPieces>()> taken = desk.document().textInPieces();
    desk.type("more");
    EXPECT_EQ(joinedPieces(taken), "typed\nlines\n");
}

// A byte kept from a file shows as U+FFFD, and is given back as the character that stands for
// it, through typing beside it, so that Save writes it back.
TYPED_TEST_P(Seam, KeptBytesShowAsReplacementCharactersAndStayInTheText) {
    auto& desk = this->desk;
    std::string file;
    // Lines with a character of two bytes make a count in bytes differ from one in characters:
    // each is 5 characters with its line end but 6 bytes. A control that mixed the two would miss
    // the kept byte by 50 places.
    for (int line = 0; line < 50; ++line) file += "caf\xC3\xA9\n";
    file += "\xFF!";
    const auto document = text::DecodedDocument::fromBytes(file);
    // The rest has a meaning only if the byte was kept, so the test ends here if it was not.
    ASSERT_TRUE(document.form().invalidBytesKept);
    const std::string_view text = document.plainText();
    // The last two characters are the kept byte and "!". The text has 50 times 5 characters plus
    // these 2, which is 252, so the kept byte is character 250.
    const long kept = static_cast<long>(text::countCodePoints(text)) - 2;

    desk.document().showDocument(document);
    desk.show();
    desk.select(kept, 2);
    EXPECT_EQ(desk.document().SelText(), "\xEF\xBF\xBD!");
    desk.select(kept + 1, 0);
    // The caret stands between the kept byte and "!". The replacement character typed here is a
    // real one of the user's. It looks the same as the kept byte beside it, and the text must
    // still tell the two apart.
    desk.type("x\xEF\xBF\xBD");

    // The expected text is the old one without its "!", then what was typed, then the "!" again.
    // The kept byte before them stays as the document had it.
    const std::string typed = std::string(text.substr(0, text.size() - 1)) + "x\xEF\xBF\xBD!";
    EXPECT_EQ(desk.document().Text(), typed);
    EXPECT_EQ(desk.document().plainTextFile(), withCrLf(typed));
}

// A file that is not text keeps every byte through the control: NULs, controls, CRs, bytes
// that are no UTF-8 and characters a control would change; it shows its CRs as the symbol for
// one and the other kept bytes as U+FFFD.
TYPED_TEST_P(Seam, EveryByteOfAFileThatIsNotTextStaysInTheText) {
    auto& desk = this->desk;
    std::string file = "\x89PNG\r\n\x1A\n";
    // Each of the 256 byte values once, the NUL included; the string is appended to byte by byte,
    // so the NUL does not end it.
    for (int byte = 0; byte < 256; ++byte) file += static_cast<char>(byte);
    file += "\xE2\x80\xA8 \xEF\xB7\x90 \xEE\xBC\x80 \xC3\xA9 \xEF\xBF\xBD\r\n\n\r";
    const auto document = text::DecodedDocument::fromBytesKeptEveryOne(file);

    desk.document().showDocument(document);
    EXPECT_EQ(desk.document().Text(), document.plainText());
    desk.show();
    // Six characters stand for the first six bytes: the first, which is no UTF-8, then P, N, G,
    // the CR and the LF. The CR counts as a character of its own and shows as a symbol, while the
    // LF breaks the line.
    desk.select(0, 6);
    EXPECT_EQ(desk.document().SelText(), "\xEF\xBF\xBDPNG\xE2\x90\x8D\n");
}

TYPED_TEST_P(Seam, OnlyTextOfSpacesIsBlankAndALineBreakIsNoSpace) {
    auto& desk = this->desk;
    const struct {
        std::string content;
        bool blank;
    } cases[] = {
        {"", true},
        {"   ", true},
        {" x", false},
        {"\n", false},
        {" \r\n ", false},
        {"\t", false},
        {"\xC2\xA0", false},  // a no-break space
        {"{\\rtf1\\ansi   }", true},
        {"{\\rtf1\\ansi  \\line  }", false},
        {"{\\rtf1\\ansi  \\par}", true},  // the last paragraph's end starts no line
        {"{\\rtf1\\ansi  \\par  }", false},
    };
    // In rich text the first space after a control word ends that word and is no text. So three
    // spaces after \ansi leave two in the document, and two leave one. The texts are still blank,
    // as spaces are all they hold.
    for (const auto& [content, blank] : cases) {
        desk.document().setTextRTF(content);
        EXPECT_EQ(desk.document().isBlank(), blank) << content;
    }
}

// Counted from the step's start: what the step raised, and nothing else.
TYPED_TEST_P(Seam, SelChangeFollowsEveryMoveOfTheSelectionAndChangeOnlyTheUsersEdits) {
    using Desk = TypeParam;
    // For steps that need no setup; it has the table's function type, so every row can be run the
    // same way.
    const std::function<void(Desk&)> nothing = [](Desk&) {};
    const auto selecting = [](long start, long length) {
        // Start and length are captured by copy, since the function returned is called long after
        // selecting() has ended.
        return std::function<void(Desk&)>([=](Desk& desk) { desk.select(start, length); });
    };
    const struct {
        const char* step;
        std::function<void(Desk&)> before;
        std::function<void(Desk&)> action;
        // The order is SelChange, Change, MouseUp, so {2, 2, 0} means two characters typed, each
        // moving the caret and each an edit. The program's own setTextRTF and setSelText raise no
        // Change in any row.
        Counts counts;
    } cases[] = {
        {"the user types two characters", nothing, [](Desk& d) { d.type("ab"); }, {2, 2, 0}},
        {"the user types over a selection",
         selecting(0, 4),
         [](Desk& d) { d.type("x"); },
         {1, 1, 0}},
        {"the user presses Enter", nothing, [](Desk& d) { d.type("\n"); }, {1, 1, 0}},
        {"the user selects", nothing, [](Desk& d) { d.select(5, 5); }, {1, 0, 0}},
        {"the user moves the caret", selecting(2, 3), [](Desk& d) { d.select(7, 0); }, {1, 0, 0}},
        {"the user selects what is selected",
         selecting(5, 5),
         [](Desk& d) { d.select(5, 5); },
         {0, 0, 0}},
        {"the user right-clicks", nothing, [](Desk& d) { d.rightClick(); }, {0, 0, 1}},
        {"setTextRTF with the caret at the start",
         nothing,
         [](Desk& d) { d.document().setTextRTF("new\r\ntext"); },
         {0, 0, 0}},
        {"setTextRTF with a selection",
         selecting(2, 3),
         [](Desk& d) { d.document().setTextRTF("new\r\ntext"); },
         {1, 0, 0}},
        {"setTextRTF with the caret further on",
         selecting(4, 0),
         [](Desk& d) { d.document().setTextRTF(""); },
         {1, 0, 0}},
        {"showDocument of rich text with a selection",
         selecting(2, 3),
         [](Desk& d) {
             d.document().showDocument(text::DecodedDocument::fromBytes("{\\rtf1 \\b bold}"));
         },
         {1, 0, 0}},
        {"setSelText at the caret",
         selecting(4, 0),
         [](Desk& d) { d.document().setSelText("!"); },
         {1, 0, 0}},
        {"setSelText over a selection",
         selecting(0, 4),
         [](Desk& d) { d.document().setSelText("all"); },
         {1, 0, 0}},
        {"setSelText of nothing at the caret",
         selecting(4, 0),
         [](Desk& d) { d.document().setSelText(""); },
         {0, 0, 0}},
        {"setSelText of nothing over a selection",
         selecting(0, 4),
         [](Desk& d) { d.document().setSelText(""); },
         {1, 0, 0}},
        {"showDocument of rich text with the caret at the start",
         nothing,
         [](Desk& d) {
             d.document().showDocument(text::DecodedDocument::fromBytes("{\\rtf1 \\b bold}"));
         },
         {0, 0, 0}},
        {"setSelFontName over a selection",
         selecting(0, 4),
         [](Desk& d) { d.document().setSelFontName("Courier New"); },
         {0, 0, 0}},
    };
    for (const auto& [step, before, action, counts] : cases) {
        // A new desk for each step, so that no selection or history of an earlier one reaches it.
        // All of them begin with the caret before "some words", where select(5, 5) takes "words".
        Desk desk;
        desk.show();
        desk.document().setTextRTF("some words");
        before(desk);
        // Cleared after the setup and before the action: the moves made by show(), setTextRTF and
        // before() must not be counted with the step.
        desk.events = {};
        action(desk);
        const Counts raised{desk.events.selChange, desk.events.change, desk.events.mouseUp};
        EXPECT_EQ(raised, counts) << step;
    }
}

TYPED_TEST_P(Seam, CancelledFileDialogThrowsOnlyWhenCancelErrorIsSetAndKeepsFileName) {
    using Desk = TypeParam;
    const struct {
        const char* dialog;
        // A pointer to the method, so that the open and the save dialog go through the same
        // checks.
        void (platform::Platform::*show)(CommonDialog&);
    } dialogs[] = {{"Open", &platform::Platform::showOpen},
                   {"Save", &platform::Platform::showSave}};
    for (const auto& [name, show] : dialogs) {
        for (const bool cancelError : {true, false}) {
            Desk& desk = this->desk;
            CommonDialog dialog;
            dialog.FileName = "*.txt";
            dialog.Filter = "Text Files (*.txt)|*.txt";
            dialog.DialogTitle = name;
            dialog.CancelError = cancelError;
            // Set up first, because the dialog is answered while the call that shows it is still
            // running.
            desk.willCancelFileDialog();
            bool cancelled = false;
            try {
                (desk.platform().*show)(dialog);
            } catch (const PlatformError& error) {
                // Only a failure that says Cancelled counts. Another PlatformError leaves
                // cancelled false, and an exception of another type fails the test.
                cancelled = error.failure() == Failure::Cancelled;
            }
            // One comparison holds both halves of the promise: with CancelError set the exception
            // must come, without it none may. The file name must be the pattern it was before in
            // either case.
            EXPECT_EQ(cancelled, cancelError) << name;
            EXPECT_EQ(dialog.FileName, "*.txt") << name;
        }
    }
}

// The filter the user leaves selected comes back; under All Files the name is taken as typed,
// without the default extension.
TYPED_TEST_P(Seam, AFileDialogGivesBackTheFilterChosenAndAllFilesTakesTheNameAsTyped) {
    auto& desk = this->desk;
    const test_support::TempFolder folder;
    // The file has to exist because of FileMustExist, and its name has no extension, so an added
    // ".txt" would show at once as another name.
    folder.write("README", "read me");
    CommonDialog dialog;
    dialog.Flags = platform::DialogFlags{platform::DialogFlag::FileMustExist};
    dialog.Filter = "Text Files (*.txt)|*.txt|All Files (*)|*";
    dialog.DefaultExt = ".txt";
    dialog.DialogTitle = "Open";
    // Filters count from 0, so 1 is All Files, the second pair in Filter. The dialog starts with
    // the default FilterIndex, and the index read back below shows that the user's choice was
    // taken over.
    desk.willChooseFile(folder.path("README"), 1);
    desk.platform().showOpen(dialog);
    EXPECT_EQ(dialog.FileName, folder.path("README"));
    EXPECT_EQ(dialog.FilterIndex, 1u);
}

// An open dialog that takes several files gives them all, in the order chosen, the first also
// as the file name.
TYPED_TEST_P(Seam, AnOpenDialogThatTakesSeveralFilesGivesThemAll) {
    auto& desk = this->desk;
    const test_support::TempFolder folder;
    folder.write("one.txt", "1");
    folder.write("two.txt", "2");
    CommonDialog dialog;
    dialog.Flags = platform::DialogFlags{platform::DialogFlag::FileMustExist,
                                         platform::DialogFlag::AllowMultiSelect};
    dialog.Filter = "Text Files (*.txt)|*.txt";
    dialog.DialogTitle = "Open";
    // Chosen against the alphabet, so a list that came back sorted, or in the folder's order,
    // would be told from one in the order chosen.
    desk.willChooseFiles({folder.path("two.txt"), folder.path("one.txt")});
    desk.platform().showOpen(dialog);
    EXPECT_EQ(dialog.FileName, folder.path("two.txt"));
    EXPECT_EQ(dialog.FileNames,
              (std::vector<std::string>{folder.path("two.txt"), folder.path("one.txt")}));
}

// Every box is ticked at first; Save gives them as the user left them, and Don't Save and
// Cancel give no ticks at all.
TYPED_TEST_P(Seam, TheListOfUnsavedDocumentsGivesBackTheTicksAndTheButton) {
    using platform::UnsavedChoice;
    const platform::UnsavedQuestion question{
        .text = "Save?", .title = "Save File", .documents = {"one.txt", "Untitled", "three.txt"}};
    const struct {
        UnsavedChoice choice;
        // Places counted from 0 in the documents of the question: {0, 2} unticks the first and the
        // third of three, which leaves {false, true, false}.
        std::vector<std::size_t> unticked;
        platform::UnsavedAnswer answer;
    } cases[] = {
        {UnsavedChoice::Save, {}, {UnsavedChoice::Save, {true, true, true}}},
        {UnsavedChoice::Save, {0, 2}, {UnsavedChoice::Save, {false, true, false}}},
        {UnsavedChoice::DontSave, {1}, {UnsavedChoice::DontSave, {}}},
        {UnsavedChoice::Cancel, {}, {UnsavedChoice::Cancel, {}}},
    };
    for (const auto& [choice, unticked, answer] : cases) {
        // The answer is set up before the question is asked, since askWhichToSave() returns only
        // when the user has answered. In the DontSave row a box is unticked first, and the ticks
        // given back must be empty all the same.
        this->desk.willAnswerUnsaved(choice, unticked);
        const platform::UnsavedAnswer given = this->desk.platform().askWhichToSave(question);
        EXPECT_EQ(given.choice, answer.choice);
        EXPECT_EQ(given.ticked, answer.ticked);
    }
}

TYPED_TEST_P(Seam, ClipboardGivesBackUtf8TextAndNothingWhenItHoldsNoText) {
    platform::Platform& platform = this->desk.platform();
    // The texts cover characters of two, three and four bytes, a CR LF beside a single LF, and
    // text of spaces only. Each has to come back byte for byte, with no line end changed and
    // nothing trimmed.
    for (const std::string text :
         {"plain", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "two\r\nlines\n", "  ", ""}) {
        platform.setClipboardText(text);
        EXPECT_EQ(platform.clipboardText(), text);
    }
    // Text is put there again first. The loop ended with an empty clipboard, so without this an
    // empty answer would not show that the picture had replaced anything.
    platform.setClipboardText("text");
    this->desk.clipboardHoldsPicture();
    EXPECT_EQ(platform.clipboardText(), "");
}

// A wait for another program ends when it speaks, when its time is up, or at Cancel; what the
// step that reads it throws comes out of the wait.
TYPED_TEST_P(Seam, AWaitForAProgramEndsWhenItSpeaksItsTimeIsUpOrItIsCancelled) {
    platform::Platform& platform = this->desk.platform();
    // A pipe stands in for the other program: what is written to pipe[1] can be read from pipe[0].
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    // The descriptor's second member is false when the wait is for something to read and true when
    // it is for room to write, as the uses below show. progressed is the step that runs when the
    // descriptor is ready, and its true ends the wait.
    const auto waitOn = [&](platform::WatchedDescriptor descriptor, std::chrono::milliseconds limit,
                            const std::function<bool()>& progressed) {
        return platform.waitForProgram({.caption = "age-plugin-test",
                                        .text = "Touch your key",
                                        .descriptors = {descriptor},
                                        .timeLimit = limit},
                                       progressed);
    };
    std::string heard;
    const auto reading = [&] {
        char byte = 0;
        if (::read(pipe[0], &byte, 1) == 1) heard += byte;
        // True at exactly two bytes, not at two or more. The last wait below depends on it: there
        // a third byte is read, the size becomes 3, and the wait has to go on until it is
        // cancelled.
        return heard.size() == 2;
    };
    // Speaks from another thread, because the wait holds this one. The two bytes come 30
    // milliseconds apart, so after the first one the step answers false and the wait must carry on
    // to the second.
    std::thread speaker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(::write(pipe[1], "o", 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_EQ(::write(pipe[1], "k", 1), 1);
    });
    EXPECT_EQ(waitOn({pipe[0], false}, std::chrono::seconds(5), reading),
              platform::ProgramWaitEnd::Progressed);
    // A thread must be joined before it is destroyed, and the join also makes sure that nothing
    // more is written while the pipe is used again.
    speaker.join();
    EXPECT_EQ(heard, "ok");

    // Both bytes have been read and nobody writes, so only the time limit can end this wait.
    EXPECT_EQ(waitOn({pipe[0], false}, std::chrono::milliseconds(100), reading),
              platform::ProgramWaitEnd::TimeUp);
    // An empty pipe has room at once, so a wait for writing ends without anyone reading.
    EXPECT_EQ(waitOn({pipe[1], true}, std::chrono::seconds(5), [] { return true; }),
              platform::ProgramWaitEnd::Progressed);
    // With a byte waiting, the step is called, and it throws before reading. The exception must
    // leave waitForProgram() unchanged, and the byte stays in the pipe.
    EXPECT_EQ(::write(pipe[1], "!", 1), 1);
    EXPECT_THROW(waitOn({pipe[0], false}, std::chrono::seconds(5),
                        []() -> bool { throw std::runtime_error("a broken answer"); }),
                 std::runtime_error);
    this->desk.willCancelProgramWait();
    // The byte left by the step that threw is read first: heard becomes "ok!", three long, so
    // reading() answers false. Only the cancel set up above can then end the wait before its five
    // seconds.
    EXPECT_EQ(waitOn({pipe[0], false}, std::chrono::seconds(5), reading),
              platform::ProgramWaitEnd::Cancelled);
    ::close(pipe[0]);
    ::close(pipe[1]);
}

// Secret text is taken off only while the clipboard still holds it.
TYPED_TEST_P(Seam, SecretClipboardTextIsClearedOnlyWhileItIsStillThere) {
    platform::Platform& platform = this->desk.platform();
    platform.setSecretClipboardText("the key");
    EXPECT_EQ(platform.clipboardText(), "the key");
    platform.clearSecretClipboardText();
    EXPECT_EQ(platform.clipboardText(), "");

    // The second half: another copy has replaced the secret before it is cleared. Clearing must
    // then leave the clipboard alone, or the user would lose what was copied later.
    platform.setSecretClipboardText("the key");
    platform.setClipboardText("copied later");
    platform.clearSecretClipboardText();
    EXPECT_EQ(platform.clipboardText(), "copied later");
}

// A text box tells of the user's typing, not of the program's own setText, and of Enter.
TYPED_TEST_P(Seam, TextBoxChangeFollowsTheUsersTypingOnly) {
    this->desk.show();
    platform::TextBox& box = this->desk.window().textBox(DeskDesign::kTextBox);
    box.setText("set by the program");
    // Asked before the user types, as afterwards a change raised by setText could not be told from
    // the user's own.
    EXPECT_EQ(this->desk.events.textBoxChange, 0);
    this->desk.typeIntoTextBox("typed");
    // Only more than none is promised. Qt's text box is typed into key by key and may tell of each
    // key, so an exact count would bind the seam to one platform's way.
    EXPECT_GT(this->desk.events.textBoxChange, 0);
    EXPECT_EQ(this->desk.events.textBoxEnter, 0);
    this->desk.enterInTextBox();
    EXPECT_EQ(this->desk.events.textBoxEnter, 1);
    EXPECT_EQ(box.text(), "typed");
    // Enter presses no button of the window.
    EXPECT_TRUE(this->desk.events.clicks.empty());
}

// A check box reads back as set; only the user's tick raises its click, and changes it.
TYPED_TEST_P(Seam, CheckBoxReadsBackAsSetAndTellsOfTheUsersTickOnly) {
    this->desk.show();
    platform::CheckBox& box = this->desk.window().checkBox(DeskDesign::kCheckBox);
    EXPECT_FALSE(box.checked());
    // Ticked by the program first, so the user's click that follows has to untick it. That shows
    // the click works on the state as set and that setting it raised nothing.
    box.setChecked(true);
    EXPECT_TRUE(box.checked());
    EXPECT_TRUE(this->desk.events.clicks.empty());
    this->desk.clickCheckBox();
    EXPECT_FALSE(box.checked());
    EXPECT_EQ(this->desk.events.clicks, std::vector<std::string>{DeskDesign::kCheckBox});
}

// A list box gives its lines and selection back as set, and tells of the user's choice only.
TYPED_TEST_P(Seam, ListBoxKeepsItsLinesAndTellsOfTheUsersSelectionOnly) {
    this->desk.show();
    platform::ListBox& list = this->desk.window().listBox(DeskDesign::kList);
    list.setLines({"one", "two", "three"});
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(list.selected(), std::nullopt);
    list.setSelected(1);
    EXPECT_EQ(list.selected(), 1U);
    // Three lines have the places 0 to 2, so 3 is one past the last. It clears the selection that
    // place 1 had and is no error.
    list.setSelected(3);
    EXPECT_EQ(list.selected(), std::nullopt);
    // Up to here only the program has set lines and selections, and none of that may count as the
    // user's choice.
    EXPECT_EQ(this->desk.events.listSelChange, 0);

    this->desk.clickListLine(2);
    EXPECT_EQ(list.selected(), 2U);
    EXPECT_GT(this->desk.events.listSelChange, 0);
    // New lines drop the old selection: place 2 was selected and is not carried over to a list of
    // one line.
    list.setLines({"four"});
    EXPECT_EQ(list.selected(), std::nullopt);
    EXPECT_EQ(list.lines(), std::vector<std::string>{"four"});
}

TYPED_TEST_P(Seam, EnabledStateReadsBackAsSetForEachAloneAndIsOneFlag) {
    using Desk = TypeParam;
    // Each target is a pair of functions, so window, menu, entries and buttons can all be tried by
    // the same loops although the seam sets them through different calls.
    const struct {
        const char* name;
        std::function<void(Desk&, bool)> set;
        std::function<bool(Desk&)> get;
    } targets[] = {
        {"window", [](Desk& d, bool on) { d.window().setEnabled(on); },
         [](Desk& d) { return d.window().enabled(); }},
        {"menu", [](Desk& d, bool on) { d.mainWindow().setMenuEnabled("mnuEdit", on); },
         [](Desk& d) { return d.mainWindow().menuEnabled("mnuEdit"); }},
        {"menu entry", [](Desk& d, bool on) { d.mainWindow().setMenuEnabled("mnuEditCut", on); },
         [](Desk& d) { return d.mainWindow().menuEnabled("mnuEditCut"); }},
        {"other menu entry",
         [](Desk& d, bool on) { d.mainWindow().setMenuEnabled("mnuEditCopy", on); },
         [](Desk& d) { return d.mainWindow().menuEnabled("mnuEditCopy"); }},
        {"toolbar button",
         [](Desk& d, bool on) { d.mainWindow().setButtonEnabled(Desk::kCutButton, on); },
         [](Desk& d) { return d.mainWindow().buttonEnabled(Desk::kCutButton); }},
        {"other toolbar button",
         [](Desk& d, bool on) { d.mainWindow().setButtonEnabled(Desk::kCopyButton, on); },
         [](Desk& d) { return d.mainWindow().buttonEnabled(Desk::kCopyButton); }},
    };
    // The third sequence disables twice and enables once. The target must be enabled afterwards,
    // so the state is a flag that the last call sets and not a count of calls.
    const std::vector<bool> sequences[] = {{false}, {false, true}, {false, false, true}, {true}};
    for (const auto& target : targets) {
        for (const std::vector<bool>& sequence : sequences) {
            // A new desk for every pair of target and sequence, so all targets begin enabled and
            // what is found disabled was disabled here.
            Desk desk;
            desk.show();
            for (const bool on : sequence) target.set(desk, on);
            for (const auto& other : targets) {
                // Rows are told apart by address. The row that was set must show the last value of
                // its sequence, and every other one must still be enabled. So disabling the Edit
                // menu does not make its entries read as disabled.
                const bool expected = &other == &target ? sequence.back() : true;
                EXPECT_EQ(other.get(desk), expected)
                    << other.name << " after setting the " << target.name << " to "
                    << ::testing::PrintToString(sequence);
            }
        }
    }
}

TYPED_TEST_P(Seam, DisabledWindowAndToolbarButtonTakeNoInput) {
    auto& desk = this->desk;
    desk.show();
    // Disabled first, then enabled: the second round shows that input works again, and that
    // nothing from the first was kept and played later, as the document then holds one "x" and not
    // two.
    for (const bool enabled : {false, true}) {
        desk.window().setEnabled(enabled);
        // Only Cut is disabled with the form. Copy stays enabled as the control case: its click
        // must arrive in both rounds, though the form takes nothing in the first.
        desk.mainWindow().setButtonEnabled(TypeParam::kCutButton, enabled);
        desk.events = {};
        desk.type("x");
        desk.typeIntoTextBox("y");
        desk.clickButton();
        desk.clickToolButton(TypeParam::kCutButton);
        desk.clickToolButton(TypeParam::kCopyButton);
        const std::vector<std::string> clicks = enabled
                                                    ? std::vector<std::string>{"Go", "Cut", "Copy"}
                                                    : std::vector<std::string>{"Copy"};
        EXPECT_EQ(desk.events.clicks, clicks) << enabled;
        EXPECT_EQ(desk.document().Text(), enabled ? "x" : "") << enabled;
        EXPECT_EQ(desk.window().textBox(TypeParam::kTextBox).text(), enabled ? "y" : "") << enabled;
        EXPECT_EQ(desk.events.change, enabled ? 1 : 0) << enabled;
    }
}

// The recovery copies wait on a timer that the editor starts again at every key; starting and
// stopping it must take effect before it fires, however soon it was due.
TYPED_TEST_P(Seam, ATimerFiresOnceBetweenEventsAndOnlyAsLastStartedOrStopped) {
    auto& desk = this->desk;
    int fired = 0;
    const std::unique_ptr<platform::Timer> timer = desk.platform().makeTimer([&] { ++fired; });
    EXPECT_FALSE(timer->running());

    // Due at once, but started again before any event could be handled. The second start must
    // replace the first and not add to it.
    timer->start(0);
    timer->start(10);  // started again: still one run out to come
    EXPECT_TRUE(timer->running());
    EXPECT_EQ(fired, 0);  // never inside the call
    EXPECT_TRUE(desk.waitFor([&] { return fired > 0; }));
    EXPECT_FALSE(timer->running());
    // Well past the 10 milliseconds, so a second firing left over from the first start, or a timer
    // that repeats, would be seen.
    desk.letTimePass(50);
    EXPECT_EQ(fired, 1);

    // Due at once and stopped before events go on: the stop must win although the time had already
    // run out.
    timer->start(0);
    timer->stop();
    EXPECT_FALSE(timer->running());
    desk.letTimePass(50);
    EXPECT_EQ(fired, 1);

    timer->start(10);  // a stopped timer starts again
    EXPECT_TRUE(desk.waitFor([&] { return fired > 1; }));
    desk.letTimePass(50);
    EXPECT_EQ(fired, 2);
}

// The search as the find bar runs it: from the selection, with the options, round the end.
TYPED_TEST_P(Seam, FindSelectsTheNextMatchWithItsOptionsAndWrapsRoundTheEnd) {
    using platform::FindOptions;
    using platform::FindResult;
    // Default options: forward, any case, parts of words too, from behind the selection, and the
    // text taken as it stands.
    const FindOptions plain;
    const FindOptions matchCase{.matchCase = true};
    const FindOptions wholeWords{.wholeWords = true};
    const FindOptions backward{.backward = true};
    const FindOptions fromStart{.fromSelectionStart = true};
    const FindOptions expression{.regularExpression = true};
    const FindOptions caseExpression{.matchCase = true, .regularExpression = true};
    const FindOptions wordExpression{.wholeWords = true, .regularExpression = true};
    // "Cat cat concat cat." with Cat at 0, cat at 4, 11 (in concat) and 15.
    const struct {
        const char* story;
        long start, length;  // the selection before
        std::string text;
        FindOptions options;
        FindResult result;
        long foundStart, foundLength;  // the selection after
    } cases[] = {
        {"forward, any case", 0, 0, "cat", plain, FindResult::Found, 0, 3},
        {"after the selection", 0, 3, "cat", plain, FindResult::Found, 4, 3},
        {"matching case", 0, 0, "cat", matchCase, FindResult::Found, 4, 3},
        {"inside a word", 5, 0, "cat", plain, FindResult::Found, 11, 3},
        {"whole words only", 5, 0, "cat", wholeWords, FindResult::Found, 15, 3},
        {"round the end", 15, 3, "cat", plain, FindResult::FoundAfterWrapping, 0, 3},
        {"round the end to itself", 4, 3, "Cat", matchCase, FindResult::FoundAfterWrapping, 0, 3},
        {"backward", 15, 3, "cat", backward, FindResult::Found, 11, 3},
        {"backward round the start", 0, 3, "cat", backward, FindResult::FoundAfterWrapping, 15, 3},
        {"from the selection's start", 4, 3, "cat", fromStart, FindResult::Found, 4, 3},
        {"as typed, a longer text", 4, 2, "cat", fromStart, FindResult::Found, 4, 3},
        {"no match", 2, 1, "dog", plain, FindResult::NotFound, 2, 1},
        {"no whole word", 2, 1, "conc", wholeWords, FindResult::NotFound, 2, 1},
        {"nothing to find", 2, 1, "", plain, FindResult::NotFound, 2, 1},
        {"an expression", 0, 3, "c[a-z]+", expression, FindResult::Found, 4, 3},
        {"an expression, matching case", 0, 0, "[A-Z]at", caseExpression, FindResult::Found, 0, 3},
        {"an expression, whole words", 9, 0, "c\\w*t", wordExpression, FindResult::Found, 15, 3},
        {"an expression at a line's end", 0, 0, "t\\.$", expression, FindResult::Found, 17, 2},
        {"an expression only ever empty", 2, 1, "x*", expression, FindResult::NotFound, 2, 1},
        {"no expression", 2, 1, "ca(t", expression, FindResult::InvalidExpression, 2, 1},
        {"no expression, as text", 2, 1, "ca(t", plain, FindResult::NotFound, 2, 1},
    };
    for (const auto& c : cases) {
        // A new desk for each case, as a search starts from the selection and leaves another
        // behind.
        TypeParam desk;
        desk.show();
        desk.document().setTextRTF("Cat cat concat cat.");
        // Where the search starts decides the answer. From (0, 3) the match at 0 is passed and 4
        // is found, while with fromSelectionStart the selection (4, 2), "ca", grows to "cat" at
        // the same place. That is what a search repeated at each typed letter needs.
        desk.select(c.start, c.length);
        EXPECT_EQ(desk.document().find(c.text, c.options), c.result) << c.story;
        // One line: the caret, at the selection's end, tells where the selection is.
        EXPECT_EQ(desk.document().SelLength(), c.foundLength) << c.story;
        // Columns count from 1 and the caret stands behind the match: a match at 4 of length 3
        // puts it in column 8. Where nothing is found the selection (2, 1) must be left as it was,
        // which gives column 4.
        EXPECT_EQ(desk.document().caretPlace(),
                  (platform::CaretPlace{1, c.foundStart + c.foundLength + 1}))
            << c.story;
    }
}

// An expression's replacement is the plain text given; an expression that is none replaces
// nothing.
TYPED_TEST_P(Seam, ReplaceAllTakesEveryMatchOfAnExpression) {
    auto& desk = this->desk;
    desk.show();
    platform::RichTextBox& document = desk.document();
    // The runs 1, 22 and 333 are one match each, so three are replaced and not six digits. "$1"
    // comes out as typed, as no group is put in its place.
    document.setTextRTF("a1 b22\nc333");
    const platform::FindOptions expression{.regularExpression = true};
    EXPECT_EQ(document.replaceAll("[0-9]+", "#$1", expression), 3);
    EXPECT_EQ(document.Text(), "a#$1 b#$1\nc#$1");
    // An open bracket alone is no expression. The answer is 0, the same as for no match, and the
    // text must be untouched.
    EXPECT_EQ(document.replaceAll("(", "#", expression), 0);
    EXPECT_EQ(document.Text(), "a#$1 b#$1\nc#$1");
}

TYPED_TEST_P(Seam, FindLooksWithinEachLineAndCountsCharacters) {
    auto& desk = this->desk;
    desk.show();
    desk.document().setTextRTF("caf\xC3\xA9 one\r\ntwo caf\xC3\xA9\r\n");
    // The two words do follow each other in the text, but over a line end, and a match lies within
    // one line. The selection stays at the start, which the next search relies on.
    EXPECT_EQ(desk.document().find("one\ntwo", {}), platform::FindResult::NotFound);
    EXPECT_EQ(desk.document().find("caf\xC3\xA9", {.wholeWords = true}),
              platform::FindResult::Found);
    // Four characters from column 1 put the caret in column 5; counted in bytes it would be 6.
    EXPECT_EQ(desk.document().caretPlace(), (platform::CaretPlace{1, 5}));
    EXPECT_EQ(desk.document().find("CAF\xC3\xA9", {}), platform::FindResult::Found);
    EXPECT_EQ(desk.document().caretPlace(), (platform::CaretPlace{2, 9}));
    EXPECT_EQ(desk.document().SelLength(), 4);
}

// The count's pieces: whole lines, until the characters read or the matches found are enough.
TYPED_TEST_P(Seam, FindMatchesListsWhatFindNextFindsOneAfterAnotherInWholeLines) {
    using platform::FindOptions;
    using platform::MatchesInLines;
    auto& desk = this->desk;
    desk.show();
    // Lines of 20, 8 and 12 characters with their line ends; an emoji is one character.
    desk.document().setTextRTF(
        "Cat cat concat cat.\r\naaaa aa\r\n\xF0\x9F\x98\x80 cat caf\xC3\xA9");
    // More than the text has of characters or matches, so a bound of this size never ends the
    // search.
    constexpr long kAll = 1000;
    const FindOptions plain;
    const FindOptions expression{.regularExpression = true};
    const struct {
        const char* story;
        std::string text;
        FindOptions options;
        // Reading begins at firstLine, counted from 1. It stops at the end of the line in which
        // characters have been read, or as soon as limit matches are found.
        long firstLine, characters, limit;
        // The second member is the line to go on from, or nothing when the text has been read to
        // its end. No value at all means that the text given is no expression, which is not the
        // same as finding nothing.
        std::optional<MatchesInLines> found;
    } cases[] = {
        {"every line", "cat", plain, 1, kAll, kAll,
         MatchesInLines{{{{1, 1}, 3}, {{1, 5}, 3}, {{1, 12}, 3}, {{1, 16}, 3}, {{3, 3}, 3}}, {}}},
        {"whole words",
         "cat",
         {.wholeWords = true},
         1,
         kAll,
         kAll,
         MatchesInLines{{{{1, 1}, 3}, {{1, 5}, 3}, {{1, 16}, 3}, {{3, 3}, 3}}, {}}},
        {"matching case",
         "Cat",
         {.matchCase = true},
         1,
         kAll,
         kAll,
         MatchesInLines{{{{1, 1}, 3}}, {}}},
        {"each after the one before", "aa", plain, 2, kAll, kAll,
         MatchesInLines{{{{2, 1}, 2}, {{2, 3}, 2}, {{2, 6}, 2}}, {}}},
        {"a line read whole", "cat", plain, 1, 1, kAll,
         MatchesInLines{{{{1, 1}, 3}, {{1, 5}, 3}, {{1, 12}, 3}, {{1, 16}, 3}}, 2}},
        {"lines until enough characters", "a", plain, 1, 21, kAll,
         MatchesInLines{{{{1, 2}, 1},
                         {{1, 6}, 1},
                         {{1, 13}, 1},
                         {{1, 17}, 1},
                         {{2, 1}, 1},
                         {{2, 2}, 1},
                         {{2, 3}, 1},
                         {{2, 4}, 1},
                         {{2, 6}, 1},
                         {{2, 7}, 1}},
                        3}},
        {"until enough matches", "cat", plain, 1, kAll, 2,
         MatchesInLines{{{{1, 1}, 3}, {{1, 5}, 3}}, 2}},
        {"after a character beyond 16 bits", "caf\xC3\xA9", plain, 3, kAll, kAll,
         MatchesInLines{{{{3, 7}, 4}}, {}}},
        {"past the last line", "cat", plain, 4, kAll, kAll, MatchesInLines{}},
        {"nothing to find", "", plain, 1, kAll, kAll, MatchesInLines{}},
        {"an expression", "c[a-z]+t", expression, 1, kAll, kAll,
         MatchesInLines{{{{1, 1}, 3}, {{1, 5}, 3}, {{1, 9}, 6}, {{1, 16}, 3}, {{3, 3}, 3}}, {}}},
        {"an expression only ever empty", "x*", expression, 1, kAll, kAll, MatchesInLines{}},
        {"no expression", "ca(t", expression, 1, kAll, kAll, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            desk.document().findMatches(c.text, c.options, c.firstLine, c.characters, c.limit),
            c.found)
            << c.story;
    }
}

// The marks follow the text; an empty text, or one that is no expression, marks nothing.
TYPED_TEST_P(Seam, HighlightMarksEveryMatchShownAndFollowsTheText) {
    using platform::TextMatch;
    auto& desk = this->desk;
    desk.show();
    platform::RichTextBox& document = desk.document();
    document.setTextRTF("a cat\nconcat");
    const auto marked = [&desk](const std::vector<TextMatch>& wanted) {
        // The marks may come a little after the call, so they are waited for. What waitFor()
        // answers is left aside: the marks themselves are returned, so a failure prints those
        // found and not just false.
        desk.waitFor([&] { return desk.highlightedMatches() == wanted; });
        return desk.highlightedMatches();
    };
    document.highlightMatches("cat", {});
    const std::vector<TextMatch> two{{{1, 3}, 3}, {{2, 4}, 3}};
    EXPECT_EQ(marked(two), two);
    // Typed at the start of the text, where the caret still is. The new "Cat" is marked at column
    // 1, and the old match moves from column 3 to 7, four characters on.
    desk.type("Cat ");
    const std::vector<TextMatch> three{{{1, 1}, 3}, {{1, 7}, 3}, {{2, 4}, 3}};
    EXPECT_EQ(marked(three), three);
    EXPECT_EQ(document.Text(), "Cat a cat\nconcat");  // no edit of the marks' own
    document.highlightMatches("cat", {.matchCase = true});
    const std::vector<TextMatch> matchingCase{{{1, 7}, 3}, {{2, 4}, 3}};
    EXPECT_EQ(marked(matchingCase), matchingCase);
    document.highlightMatches("", {});
    EXPECT_EQ(marked({}), std::vector<TextMatch>{});
    document.highlightMatches("ca(", {.regularExpression = true});
    // Nothing is marked before this call either, so waiting for no marks would succeed at once.
    // Letting time pass gives marks made by mistake the chance to appear before they are looked
    // for.
    desk.letTimePass(10);
    EXPECT_EQ(desk.highlightedMatches(), std::vector<TextMatch>{});
}

TYPED_TEST_P(Seam, ReplaceAllIsOneUndoStepAndReplaceTakesOnlyAMatch) {
    auto& desk = this->desk;
    desk.show();
    desk.document().setTextRTF("");
    desk.type("a cat, a Cat, a concat");
    platform::RichTextBox& document = desk.document();

    // Two and not three: "Cat" counts, as case is not asked for, but "concat" only contains the
    // word.
    EXPECT_EQ(document.replaceAll("cat", "dog", {.wholeWords = true}), 2);
    EXPECT_EQ(document.Text(), "a dog, a dog, a concat");
    // "a dog, a dog" is 12 characters, so the caret is in column 13 of the new text; places in the
    // old text would not do once the lengths differ.
    EXPECT_EQ(document.caretPlace(), (platform::CaretPlace{1, 13}));  // after the last one
    ASSERT_TRUE(document.canUndo());
    document.undo();
    // A single undo brings both words back, each in its own case.
    EXPECT_EQ(document.Text(), "a cat, a Cat, a concat");
    document.redo();
    EXPECT_EQ(document.Text(), "a dog, a dog, a concat");
    // A replacement that holds the text is not searched again.
    EXPECT_EQ(document.replaceAll("dog", "dogdog", {.matchCase = true}), 2);
    EXPECT_EQ(document.Text(), "a dogdog, a dogdog, a concat");
    EXPECT_EQ(document.replaceAll("bird", "x", {}), 0);

    // Replace takes the selection only when it is a match, then finds the next.
    desk.select(0, 1);
    // The selection is "a", which is no match, so nothing is replaced. The call only finds and
    // selects the first "dogdog", for the next call to take.
    EXPECT_EQ(document.replace("dogdog", "cat", {}), platform::FindResult::Found);
    EXPECT_EQ(document.Text(), "a dogdog, a dogdog, a concat");
    EXPECT_EQ(document.SelText(), "dogdog");
    // Now the selection is a match: it becomes "cat", and the search goes on behind it to the
    // second one.
    EXPECT_EQ(document.replace("dogdog", "cat", {}), platform::FindResult::Found);
    EXPECT_EQ(document.Text(), "a cat, a dogdog, a concat");
    EXPECT_EQ(document.SelText(), "dogdog");
    // The last one is replaced although the answer is NotFound. The result tells of the search
    // that follows, not of the replacement.
    EXPECT_EQ(document.replace("dogdog", "cat", {}), platform::FindResult::NotFound);
    EXPECT_EQ(document.Text(), "a cat, a cat, a concat");
    // Each replace() is a step of its own, in contrast to replaceAll(): only the last word comes
    // back.
    document.undo();
    EXPECT_EQ(document.Text(), "a cat, a dogdog, a concat");
}

TYPED_TEST_P(Seam, UndoAndRedoFollowTheHistoryAndOneStepGathersEdits) {
    auto& desk = this->desk;
    desk.show();
    desk.document().setTextRTF("one two");
    platform::RichTextBox& document = desk.document();
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.canRedo());

    desk.select(4, 3);
    // Three calls edit the same selection, "two". Left to themselves they could each be a step to
    // undo; gathered, they have to come back with one undo().
    document.editAsOneStep([&document] {
        document.setSelFontName("Courier New");
        document.setSelFontSize(10);
        document.setSelText("three");
    });
    EXPECT_EQ(document.Text(), "one three");
    ASSERT_TRUE(document.canUndo());
    desk.events = {};
    document.undo();
    EXPECT_EQ(document.Text(), "one two");
    EXPECT_EQ(desk.events.change, 1);  // as the user's own undo
    // Nothing is left to undo after one undo, which shows that font, size and text were one step
    // and that setTextRTF before them was none.
    EXPECT_FALSE(document.canUndo());
    ASSERT_TRUE(document.canRedo());
    document.redo();
    EXPECT_EQ(document.Text(), "one three");
    EXPECT_FALSE(document.canRedo());

    document.selectAll();
    EXPECT_EQ(document.SelText(), "one three");
    document.setTextRTF("new");
    // Showing a new text ends the history, so an undo cannot bring the former document into this
    // one.
    EXPECT_FALSE(document.canUndo());
}

TYPED_TEST_P(Seam, TheSavedPointFollowsTheHistory) {
    auto& desk = this->desk;
    desk.show();
    platform::RichTextBox& document = desk.document();
    // Once as plain and once as rich text, since both kinds have to keep the saved point.
    for (const char* shown : {"one two", "{\\rtf1\\ansi one \\b two}"}) {
        desk.document().setTextRTF(shown);
        EXPECT_FALSE(document.isModified()) << shown;  // a document shown is its own saved point
        desk.select(0, 3);
        document.setSelText("three");
        EXPECT_TRUE(document.isModified()) << shown;
        document.markUnmodified();
        EXPECT_FALSE(document.isModified()) << shown;
        // The undo leads back behind the point marked as saved, so the document differs from what
        // was saved, although it is again the text first shown.
        document.undo();
        EXPECT_TRUE(document.isModified()) << shown;
        document.redo();
        EXPECT_FALSE(document.isModified()) << shown;  // back at the point saved
    }
}

TYPED_TEST_P(Seam, DocumentTabsReadBackAndRaiseOnlyTheUsersChoices) {
    auto& desk = this->desk;
    desk.show();
    // The captions hold a star and an "&". Qt's tab bar reads "&" as the sign of a shortcut
    // letter, so a caption handed over as it is would not show or read back the same. The last tab
    // has no path.
    const std::vector<platform::DocumentTab> tabs{{"notes.txt", "/home/ann/notes.txt"},
                                                  {"*Tom & Jerry.txt", "/home/ann/Tom & Jerry.txt"},
                                                  {"Untitled", ""}};
    desk.mainWindow().setDocumentTabs(tabs, 1);
    EXPECT_EQ(desk.mainWindow().documentTabs(), tabs);
    EXPECT_EQ(desk.mainWindow().activeDocumentTab(), 1u);
    // Setting the tabs makes place 1 active, which is the program's doing and must not be told as
    // the user's choice.
    EXPECT_TRUE(desk.events.tabsChosen.empty());

    desk.clickTab(2);
    // The close button stands on a tab that is not the active one. Its click may count only as a
    // close, so tabsChosen must still hold nothing but the 2.
    desk.closeTab(0);
    EXPECT_EQ(desk.events.tabsChosen, std::vector<std::size_t>{2});
    EXPECT_EQ(desk.events.tabsClosed, std::vector<std::size_t>{0});
    desk.mainWindow().setDocumentTabs({tabs[0]}, 0);
    EXPECT_EQ(desk.mainWindow().documentTabs().size(), 1u);
}

// The user's Escape closes the find bar and says so; the program's forgetting is no event.
TYPED_TEST_P(Seam, TheFindBarTellsOnlyThatTheUserClosedIt) {
    auto& desk = this->desk;
    desk.show();
    platform::MainWindow& main = desk.mainWindow();
    main.showFindBar(false, "cat");
    main.forgetFindBar();
    // Showing and forgetting were both the program's, so the counter must still be 0 here; after
    // the user's Escape it is exactly 1.
    EXPECT_EQ(desk.events.findBarClosed, 0);

    main.showFindBar(true, "cat");
    desk.escapeInFindBar();
    EXPECT_FALSE(main.findBarShown());
    EXPECT_EQ(desk.events.findBarClosed, 1);
    // Closing hides the bar but keeps what was looked for, so the search can still be asked for.
    EXPECT_EQ(main.findRequest().text, "cat");
}

// Each open document keeps its own text, history, saved point and caret while another shows.
TYPED_TEST_P(Seam, ASwappedContentComesBackWithItsHistoryAndCaret) {
    auto& desk = this->desk;
    desk.show();
    platform::RichTextBox& document = desk.document();
    document.setTextRTF("first document");
    desk.select(0, 5);
    document.setSelText("1st");
    // With no content given, the control starts an empty one, with no history and unmodified. The
    // former content is handed to the caller, who owns it until it is swapped back in.
    std::unique_ptr<platform::DocumentContent> first = document.swapContent(nullptr);
    EXPECT_EQ(document.Text(), "");
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.isModified());

    document.setTextRTF("{\\rtf1\\ansi second \\b document}");
    // Puts the first document back and takes the second out in the same call; the move hands over
    // ownership, so first holds nothing afterwards.
    std::unique_ptr<platform::DocumentContent> second = document.swapContent(std::move(first));
    EXPECT_EQ(document.Text(), "1st document");
    // The caret stands behind "1st", in column 4, where it was when the content was taken out.
    EXPECT_EQ(document.caretPlace(), (platform::CaretPlace{1, 4}));
    EXPECT_TRUE(document.isModified());
    ASSERT_TRUE(document.canUndo());
    document.undo();
    EXPECT_EQ(document.Text(), "first document");
    // The undo leads back to the text as it was shown, which was its saved point; the point has
    // travelled with the content.
    EXPECT_FALSE(document.isModified());

    // The content given back, the first document's, is not kept, so it is destroyed here. The
    // second comes back with its own history, which is empty as it was never edited.
    document.swapContent(std::move(second));
    EXPECT_EQ(document.Text(), "second document");
    EXPECT_FALSE(document.canUndo());
}

TYPED_TEST_P(Seam, GoToLinePutsTheCaretAtTheStartOfThatLine) {
    auto& desk = this->desk;
    desk.show();
    desk.document().setTextRTF("first\r\nsecond\r\n\r\nfourth");
    platform::RichTextBox& document = desk.document();
    EXPECT_EQ(document.lineCount(), 4);
    EXPECT_EQ(document.caretPlace(), (platform::CaretPlace{1, 1}));
    for (const long line : {2L, 4L, 3L, 1L}) {
        desk.select(2, 1);
        desk.events = {};
        document.goToLine(line);
        EXPECT_EQ(document.caretPlace(), (platform::CaretPlace{line, 1})) << line;
        EXPECT_EQ(document.SelLength(), 0) << line;
        EXPECT_EQ(desk.events.selChange, 1) << line;
    }
    // "first" and its line end are 6 characters, so 9 is three characters into the second line,
    // which is column 4.
    desk.select(9, 0);
    EXPECT_EQ(document.caretPlace(), (platform::CaretPlace{2, 4}));
    document.setTextRTF("");
    // An empty text still has one line, the one the caret is in.
    EXPECT_EQ(document.lineCount(), 1);
}

// The lock puts the caret back where it was; columns count characters, not UTF-16 units.
// The line shown first is where the document was scrolled to; the caret stays, and a new
// content shows from its top.
TYPED_TEST_P(Seam, TheTopLineReadsBackAsScrolledAndTheCaretStays) {
    auto& desk = this->desk;
    desk.show();
    std::string lines;
    for (int line = 1; line <= 1000; ++line) lines += "line " + std::to_string(line) + "\n";
    platform::RichTextBox& document = desk.document();
    document.setTextRTF(lines);
    EXPECT_EQ(document.topLine(), 1);
    for (const long top : {500L, 20L, 730L}) {
        document.setCaretPlace({top, 3});
        // Comes after the caret is placed, so that whatever scrolling the caret caused does not
        // disturb the line asked for. The caret must then stay where it is.
        document.setTopLine(top);
        EXPECT_EQ(document.topLine(), top);
        EXPECT_EQ(document.caretPlace(), (platform::CaretPlace{top, 3}));
    }
    document.setTextRTF(lines);
    EXPECT_EQ(document.topLine(), 1);
}

TYPED_TEST_P(Seam, SetCaretPlacePutsTheCaretWhereCaretPlaceSaidItWas) {
    auto& desk = this->desk;
    desk.show();
    platform::RichTextBox& document = desk.document();
    // The literal is split after the last escape because "c" is a hexadecimal digit: written
    // together, the escape would swallow the first letter of "cond".
    document.setTextRTF(
        "first\r\ns\xc3\xa9\xf0\x9f\x98\x80"
        "cond\r\n\r\nfourth");
    struct Row {
        platform::CaretPlace asked;
        platform::CaretPlace placed;
    };
    for (const Row& row : {Row{{2, 4}, {2, 4}}, Row{{2, 5}, {2, 5}}, Row{{4, 7}, {4, 7}},
                           Row{{3, 1}, {3, 1}}, Row{{2, 99}, {2, 8}}, Row{{9, 2}, {4, 2}}}) {
        desk.select(1, 2);
        document.setCaretPlace(row.asked);
        EXPECT_EQ(document.caretPlace(), row.placed) << row.asked.line << ":" << row.asked.column;
        EXPECT_EQ(document.SelLength(), 0);
    }
}

// How lines break on the screen, and the gutter of numbers, change nothing of the text: its
// lines as lineCount() counts them, the caret, the file.
TYPED_TEST_P(Seam, WrapModesAndLineNumbersLeaveTheTextItsLinesAndTheCaret) {
    using platform::WrapMode;
    auto& desk = this->desk;
    desk.show();
    platform::RichTextBox& document = desk.document();
    // Two lines far wider than a window and without a space to break at, around a short one. Where
    // wrapping is on they fill several rows on the screen, which must not be taken for lines of
    // the text.
    const std::string text = std::string(3000, 'w') + "\nshort\n" + std::string(500, 'x');
    document.setTextRTF(text);
    // Well inside the last long line, where a column counted from the start of a wrapped row would
    // come out smaller than 200.
    document.setCaretPlace({3, 200});
    // The modes follow one another in the same control, each with and without numbers, so a change
    // left behind by one combination would show in those after it.
    for (const WrapMode mode : {WrapMode::None, WrapMode::PrinterWidth, WrapMode::WindowWidth}) {
        for (const bool numbers : {true, false}) {
            document.setWrapMode(mode);
            document.setLineNumbersShown(numbers);
            const std::string what =
                std::to_string(static_cast<int>(mode)) + (numbers ? ", numbers" : "");
            EXPECT_EQ(document.Text(), text) << what;
            EXPECT_EQ(document.lineCount(), 3) << what;
            EXPECT_EQ(document.caretPlace(), (platform::CaretPlace{3, 200})) << what;
            EXPECT_EQ(document.plainTextFile(), withCrLf(text)) << what;
        }
    }
}

// A check mark reads back as the program set it, each entry's its own.
TYPED_TEST_P(Seam, CheckMarksReadBackAsSetForEachEntryAlone) {
    auto& desk = this->desk;
    desk.show();
    platform::MainWindow& main = desk.mainWindow();
    EXPECT_FALSE(main.menuChecked("mnuEditWrap"));
    EXPECT_FALSE(main.menuChecked("mnuEditNumbers"));
    // The repeated true tells setting from toggling: a toggle would have taken the mark off at the
    // second call.
    for (const bool on : {true, true, false, true}) {
        main.setMenuChecked("mnuEditWrap", on);
        EXPECT_EQ(main.menuChecked("mnuEditWrap"), on);
        EXPECT_FALSE(main.menuChecked("mnuEditNumbers"));
    }
}

// The recovery copies are written on a thread of their own, which tells the interface thread
// when they can no longer be kept.
TYPED_TEST_P(Seam, AWakeupRunsItsHandlerOnTheInterfaceThreadBetweenEvents) {
    auto& desk = this->desk;
    const std::thread::id interfaceThread = std::this_thread::get_id();
    // A plain int is enough, as the handler is to run on this thread; it is not shared with the
    // thread that wakes.
    int ran = 0;
    bool onInterfaceThread = true;
    std::unique_ptr<platform::Wakeup> wakeup = desk.platform().makeWakeup([&] {
        ++ran;
        // Once false it stays false, so a single run on a wrong thread is remembered whatever the
        // later ones do.
        onInterfaceThread = onInterfaceThread && std::this_thread::get_id() == interfaceThread;
    });
    std::thread other([&wakeup] {
        wakeup->wake();
        wakeup->wake();  // before the first was taken: one run for both
    });
    // Both calls are over after the join, and this thread has handled no events in between. So a
    // count above 0 on the next line could only come from a handler run inside wake().
    other.join();
    EXPECT_EQ(ran, 0);  // never inside the call
    EXPECT_TRUE(desk.waitFor([&] { return ran > 0; }));
    // Time for a second run to appear, if the two calls had not been taken as one.
    desk.letTimePass(50);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(onInterfaceThread);

    // A wakeup already taken can be used again, and also from the interface thread itself.
    wakeup->wake();
    EXPECT_TRUE(desk.waitFor([&] { return ran > 1; }));
    wakeup->wake();
    // The handler refers to variables of this test, so a wakeup destroyed before it was taken must
    // not call it later. The count therefore stays at 2.
    wakeup.reset();  // gone before it was taken: never runs
    desk.letTimePass(50);
    EXPECT_EQ(ran, 2);
}

// Save writes its file away from the interface thread, which goes on answering meanwhile: the
// user types, and other threads' wakeups come; what the work threw comes back.
TYPED_TEST_P(Seam, AWorkWithProgressRunsElsewhereWhileTheWindowsTakeInput) {
    auto& desk = this->desk;
    desk.show();
    const std::thread::id interfaceThread = std::this_thread::get_id();
    // Starts as the interface thread's id, so the comparison below also fails if the work was
    // never run.
    std::thread::id workThread = interfaceThread;
    // Atomic because the handler sets it on the interface thread while the work reads it on
    // another.
    std::atomic<bool> answered = false;
    const std::unique_ptr<platform::Wakeup> wakeup = desk.platform().makeWakeup([&] {
        desk.type("typed meanwhile");
        answered = true;
    });
    desk.platform().runWithProgress("Saving...", [&](platform::WorkProgress& progress) {
        workThread = std::this_thread::get_id();
        progress.advance(1, 2);
        // The handler can run only if the interface thread goes on handling events during the
        // work. The work waits for it, so a platform that stood still would leave answered false.
        wakeup->wake();
        const auto bound =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(DeskDesign::kWaitMs);
        // Ends at the bound of kWaitMs, so a platform that does not answer fails the test and does
        // not hang it.
        while (!answered && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        progress.advance(2, 2);
    });
    EXPECT_TRUE(answered);
    EXPECT_NE(workThread, interfaceThread);
    EXPECT_EQ(desk.document().Text(), "typed meanwhile");
    // An exception that left a thread's function would end the program. It has to be caught over
    // there and thrown again here, to the caller of runWithProgress().
    EXPECT_THROW(
        desk.platform().runWithProgress(
            "Saving...", [](platform::WorkProgress&) { throw std::runtime_error("full"); }),
        std::runtime_error);
}

// SIGTERM, SIGHUP and SIGINT, taken by the editor so that it writes every recovery copy first.
TYPED_TEST_P(Seam, AnEndSignalReachesTheWatchBetweenEventsAndTheProgramGoesOn) {
    auto& desk = this->desk;
    std::vector<platform::EndSignal> raised;
    // The watch lasts as long as this pointer. It has to be in place before the first signal is
    // sent, as each of the three would otherwise end the test program.
    const std::unique_ptr<platform::EndSignals> watch = desk.platform().watchEndSignals(
        [&](platform::EndSignal signal) { raised.push_back(signal); });
    for (const platform::EndSignal signal :
         {platform::EndSignal::Terminate, platform::EndSignal::HangUp,
          platform::EndSignal::Interrupt}) {
        // The number so far is kept, so that each signal is seen to add exactly one. The loop
        // coming round to the next signal shows that the program went on and the watch still
        // works.
        const std::size_t before = raised.size();
        desk.sendEndSignal(signal);
        EXPECT_TRUE(desk.waitFor([&] { return raised.size() > before; }));
        desk.letTimePass(20);
        // An ASSERT, because the next line reads the last element and the list must not be empty
        // there. The 20 milliseconds before it let a signal reported twice show up.
        ASSERT_EQ(raised.size(), before + 1);
        EXPECT_EQ(raised.back(), signal);
    }
}

// The warning stays beside the status text, whatever the status text does.
TYPED_TEST_P(Seam, AWarningStaysInTheStatusBarUntilEmptied) {
    auto& desk = this->desk;
    desk.show();
    platform::MainWindow& main = desk.mainWindow();
    EXPECT_EQ(main.warningText(), "");
    main.setStatusText("Busy");
    main.setWarningText("Unsaved text is not being kept: No space left on device");
    // The status text is set before and after the warning, so neither order may wipe the warning
    // out; emptying the warning must in turn leave "Done" standing.
    main.setStatusText("Done");
    EXPECT_EQ(main.warningText(), "Unsaved text is not being kept: No space left on device");
    EXPECT_EQ(main.statusText(), "Done");
    main.setWarningText("");
    EXPECT_EQ(main.warningText(), "");
    EXPECT_EQ(main.statusText(), "Done");
}

// Idle time is measured from the user's last input, on the platform's own clock.
TYPED_TEST_P(Seam, LockSignalsTellTheLastInputOnThePlatformsClock) {
    auto& desk = this->desk;
    desk.show();
    const services::Clock& clock = desk.platform().clock();
    const auto since = [&clock](double moment) {
        const double seconds = clock.secondsSinceMidnight() - moment;
        // The clock starts again at midnight, so a difference across it is negative and gets a day
        // added. From 86399.5 to 0.5 the difference is -86399, which becomes 1 second.
        return seconds < 0 ? seconds + 24 * 60 * 60 : seconds;
    };
    const double began = clock.secondsSinceMidnight();
    const std::unique_ptr<platform::LockSignals> watch =
        desk.platform().watchLockSignals([](platform::LockSignal) {});
    // Nobody has acted yet, so the watch counts from about its own start and not from a moment
    // long past.
    EXPECT_LT(since(watch->lastInputTime()), 1.0);
    EXPECT_GE(since(began), since(watch->lastInputTime()));

    desk.letTimePass(300);
    const double beforeTyping = watch->lastInputTime();
    // Waiting alone is no input, so the last input must have grown older. The limit is a little
    // under the 300 milliseconds waited, to leave room for differences in measuring.
    EXPECT_GE(since(beforeTyping), 0.25);
    desk.type("a");
    // The input may reach the watch through events, so the change is waited for before its age is
    // measured.
    EXPECT_TRUE(desk.waitFor([&] { return watch->lastInputTime() != beforeTyping; }));
    EXPECT_LT(since(watch->lastInputTime()), 0.25);
}

// googletest needs the name of every test here and reports one that was written above but left
// out. A new TYPED_TEST_P therefore always means a new name in this list.
REGISTER_TYPED_TEST_SUITE_P(
    Seam, AWakeupRunsItsHandlerOnTheInterfaceThreadBetweenEvents,
    AWorkWithProgressRunsElsewhereWhileTheWindowsTakeInput,
    AnEndSignalReachesTheWatchBetweenEventsAndTheProgramGoesOn,
    AWarningStaysInTheStatusBarUntilEmptied,
    EveryLineEndIsOneNewLineInTextAndCrLfInThePlainTextFile,
    KeptBytesShowAsReplacementCharactersAndStayInTheText,
    EveryByteOfAFileThatIsNotTextStaysInTheText, OnlyTextOfSpacesIsBlankAndALineBreakIsNoSpace,
    SelChangeFollowsEveryMoveOfTheSelectionAndChangeOnlyTheUsersEdits,
    CancelledFileDialogThrowsOnlyWhenCancelErrorIsSetAndKeepsFileName,
    AFileDialogGivesBackTheFilterChosenAndAllFilesTakesTheNameAsTyped,
    AnOpenDialogThatTakesSeveralFilesGivesThemAll, TheTopLineReadsBackAsScrolledAndTheCaretStays,
    TheListOfUnsavedDocumentsGivesBackTheTicksAndTheButton,
    ClipboardGivesBackUtf8TextAndNothingWhenItHoldsNoText,
    SecretClipboardTextIsClearedOnlyWhileItIsStillThere, TextBoxChangeFollowsTheUsersTypingOnly,
    AWaitForAProgramEndsWhenItSpeaksItsTimeIsUpOrItIsCancelled,
    ListBoxKeepsItsLinesAndTellsOfTheUsersSelectionOnly,
    CheckBoxReadsBackAsSetAndTellsOfTheUsersTickOnly,
    EnabledStateReadsBackAsSetForEachAloneAndIsOneFlag, DisabledWindowAndToolbarButtonTakeNoInput,
    ATimerFiresOnceBetweenEventsAndOnlyAsLastStartedOrStopped,
    FindSelectsTheNextMatchWithItsOptionsAndWrapsRoundTheEnd,
    FindLooksWithinEachLineAndCountsCharacters, ReplaceAllTakesEveryMatchOfAnExpression,
    FindMatchesListsWhatFindNextFindsOneAfterAnotherInWholeLines,
    HighlightMarksEveryMatchShownAndFollowsTheText,
    ReplaceAllIsOneUndoStepAndReplaceTakesOnlyAMatch,
    UndoAndRedoFollowTheHistoryAndOneStepGathersEdits, TheSavedPointFollowsTheHistory,
    ASwappedContentComesBackWithItsHistoryAndCaret, DocumentTabsReadBackAndRaiseOnlyTheUsersChoices,
    TheFindBarTellsOnlyThatTheUserClosedIt, GoToLinePutsTheCaretAtTheStartOfThatLine,
    SetCaretPlacePutsTheCaretWhereCaretPlaceSaidItWas,
    LockSignalsTellTheLastInputOnThePlatformsClock,
    WrapModesAndLineNumbersLeaveTheTextItsLinesAndTheCaret,
    CheckMarksReadBackAsSetForEachEntryAlone);

// Gives the instances readable names, Fake and Qt, where googletest would otherwise number them. A
// failure then tells its platform, and a filter can pick one.
struct PlatformName {
    template <typename Desk>
    static std::string GetName(int /*index*/) {
        // Read from the type itself, so a further desk has to bring its own kName.
        return Desk::kName;
    }
};

using Desks = ::testing::Types<FakeDesk, QtDesk>;
// Makes every registered test run once for each desk in the list, which is how the same promise is
// checked on both platforms.
INSTANTIATE_TYPED_TEST_SUITE_P(Platforms, Seam, Desks, PlatformName);

}  // namespace
}  // namespace kestrelle::contract
