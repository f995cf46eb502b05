// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "main_window_fixture.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "support/permissions_bind_root.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

enum class Routine { Save, Exit };
// What the user does with the save offer.
enum class Offer { NotMade, AnswerNo, AnswerCancel, SaveIt, CancelSaveDialog, SaveFails };
enum class Shown { Nothing, SaveFailure };

// One run of a file command: the situation, then what the user sees afterwards.
struct Story {
    const char* name;
    Routine routine;
    const char* docDirty;
    Offer offer;
    Shown shown;
    // Not always "N" once a document was replaced: after Open answered No it stays "Y", while New
    // answered No gives "N".
    const char* docDirtyAfter;
    // True only for the Exit stories in which nothing stopped the command: unchanged, answered No,
    // and saved.
    bool ended;
};
// GoogleTest finds this by argument-dependent lookup. Without it a failing story would be printed
// as the raw bytes of the struct.
void PrintTo(const Story& story, std::ostream* out) {
    *out << story.name;
}

constexpr const char* kDraft = "Dear Ann,\nsee you soon";
constexpr const char* kDraftOnDisk = "Dear Ann,\r\nsee you soon";

class FileCommand : public MainWindowTest, public testing::WithParamInterface<Story> {
protected:
    void run(Routine routine) {
        switch (routine) {
            case Routine::Save:
                window().choose("mnuFileSave");
                break;
            case Routine::Exit:
                window().choose("mnuFileExit");
                break;
        }
    }

    // Queues the user's part of the save offer. Call it before run, and before a choice for the
    // Open dialog is queued, because the save dialog is the first of the two to appear.
    void script(Offer offer) {
        // Nothing may be queued here: an answer no question takes up would wait for a later one.
        if (offer == Offer::NotMade) return;
        // SaveIt, CancelSaveDialog and SaveFails all begin with Yes and part ways only in the save
        // dialog or after it.
        desktop.willAnswer(offer == Offer::AnswerNo       ? platform::Answer::No
                           : offer == Offer::AnswerCancel ? platform::Answer::Cancel
                                                          : platform::Answer::Yes);
        // A failing save needs a chosen file too, because the failure is set to come at the
        // commit, after the dialog has closed.
        if (offer == Offer::SaveIt || offer == Offer::SaveFails) {
            desktop.willChooseFile(folder.path("saved.txt"));
        } else if (offer == Offer::CancelSaveDialog) {
            desktop.willCancelFileDialog();
        }
        // Set for both outcomes, so only SaveFails makes the commit fail.
        disk.failCommit = offer == Offer::SaveFails;
    }
};

// Save and Exit side by side, for a new document, with the departures that keep the user's
// work: Cancel in the save question or in the save dialog, or a failed save, abandons the command,
// so that the document, DocDirty and the program stay as they were; a saved document is no longer
// changed.
TEST_P(FileCommand, RunsTheSaveOfferThenItsOwnSteps) {
    const Story& story = GetParam();
    start();
    documentBox().type(kDraft);
    main.setDocDirty(story.docDirty);
    script(story.offer);

    run(story.routine);

    std::vector<fake::Message> messages;
    if (story.offer != Offer::NotMade) messages.push_back(kSaveQuestion);
    if (story.shown == Shown::SaveFailure) messages.push_back(kSaveFailure);
    EXPECT_THAT(desktop.messages(), ElementsAreArray(messages));

    std::vector<std::string> dialogs;
    if (story.offer != Offer::NotMade && story.offer != Offer::AnswerNo &&
        story.offer != Offer::AnswerCancel) {
        dialogs.push_back("Save File");
    }
    EXPECT_THAT(fake::linesAfter(desktop.journal(), "open "), ElementsAreArray(dialogs));

    EXPECT_EQ(folder.exists("saved.txt"), story.offer == Offer::SaveIt);
    if (story.offer == Offer::SaveIt) {
        EXPECT_EQ(folder.read("saved.txt"), kDraftOnDisk);
    }

    EXPECT_EQ(main.document().Text(), kDraft);
    EXPECT_EQ(main.DocDirty(), story.docDirtyAfter);
    EXPECT_EQ(desktop.ended(), story.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, FileCommand,
    testing::Values(
        // Save, which offers whatever DocDirty holds
        Story{"SaveUnchangedAnsweredNo", Routine::Save, "N", Offer::AnswerNo, Shown::Nothing, "N",
              false},
        Story{"SaveAnsweredNo", Routine::Save, "Y", Offer::AnswerNo, Shown::Nothing, "Y", false},
        Story{"SaveAnsweredCancel", Routine::Save, "Y", Offer::AnswerCancel, Shown::Nothing, "Y",
              false},
        Story{"SaveSaved", Routine::Save, "Y", Offer::SaveIt, Shown::Nothing, "N", false},
        Story{"SaveCancelled", Routine::Save, "Y", Offer::CancelSaveDialog, Shown::Nothing, "Y",
              false},
        Story{"SaveFailed", Routine::Save, "Y", Offer::SaveFails, Shown::SaveFailure, "Y", false},
        // Exit
        Story{"ExitUnchanged", Routine::Exit, "N", Offer::NotMade, Shown::Nothing, "N", true},
        Story{"ExitAnsweredNo", Routine::Exit, "Y", Offer::AnswerNo, Shown::Nothing, "Y", true},
        Story{"ExitAnsweredCancel", Routine::Exit, "Y", Offer::AnswerCancel, Shown::Nothing, "Y",
              false},
        Story{"ExitSaved", Routine::Exit, "Y", Offer::SaveIt, Shown::Nothing, "N", true},
        Story{"ExitSaveCancelled", Routine::Exit, "Y", Offer::CancelSaveDialog, Shown::Nothing, "Y",
              false},
        Story{"ExitSaveFailed", Routine::Exit, "Y", Offer::SaveFails, Shown::SaveFailure, "Y",
              false}),
    [](const auto& info) { return std::string(info.param.name); });

// Save and Print were enabled only by a mouse release, so Ctrl+S after typing did nothing.
TEST_F(MainWindowTest, SaveAndPrintFollowEveryChangeSoCtrlSIsNeverSilent) {
    // Goes from a blank document to a typed one, back to blank through New, and then to a pasted
    // one, checking the menu entries and the toolbar buttons along the way.
    start();
    window().choose("mnuFile");  // a blank document: Save and Print taken away
    documentBox().type("draft");
    for (const char* entry : {"mnuFileSave", "mnuFilePrint"})
        EXPECT_TRUE(window().menuEnabled(entry));
    EXPECT_TRUE(window().buttonEnabled(toolbar::kSave));
    EXPECT_TRUE(window().buttonEnabled(toolbar::kPrint));
    // Cancel keeps the draft, so the question in the messages is the proof that Ctrl+S reached
    // Save.
    desktop.willAnswer(platform::Answer::Cancel);
    window().press("Ctrl+S");
    EXPECT_THAT(desktop.messages(), ElementsAre(kSaveQuestion));

    // The draft still counts as changed, so New asks first; No lets it empty the document, which
    // must take Save and Print away again.
    desktop.willAnswer(platform::Answer::No);
    window().clickButton(toolbar::kNew);
    for (const char* entry : {"mnuFileSave", "mnuFilePrint"})
        EXPECT_FALSE(window().menuEnabled(entry));
    EXPECT_FALSE(window().buttonEnabled(toolbar::kSave));
    EXPECT_FALSE(window().buttonEnabled(toolbar::kPrint));

    // Paste from the menu is an edit too, though the control raises no Change for it.
    desktop.clipboard = "pasted";
    // The release must enable Paste without enabling Save, which the next check confirms, so that
    // only the paste can account for Save coming back.
    documentBox().releaseMouseButton();  // Paste follows the clipboard
    EXPECT_FALSE(window().menuEnabled("mnuFileSave"));
    // An assertion that ends the test, because the checks after it mean nothing if the entry could
    // not be chosen.
    ASSERT_TRUE(window().choose("mnuEditPaste"));
    EXPECT_TRUE(window().menuEnabled("mnuFileSave"));
    EXPECT_TRUE(window().buttonEnabled(toolbar::kSave));
}

TEST_F(MainWindowTest, TheFileDialogsAreSetUpForTextFiles) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().press("Ctrl+O");
    desktop.willCancelFileDialog();
    window().press("Ctrl+Shift+S");

    ASSERT_EQ(desktop.fileDialogs().size(), 2u);
    const platform::CommonDialog& open = desktop.fileDialogs()[0];
    EXPECT_EQ(open.DialogTitle, "Open File");
    EXPECT_EQ(open.Flags.number(), 4612u);  // 4096 + 4, and 512: several files at once
    EXPECT_EQ(open.FileName, "*.txt");
    EXPECT_EQ(open.Filter,
              "Documents (*.txt *.text *.md *.rtf *.age *.kst *.log)|"
              "*.txt;*.text;*.md;*.rtf;*.age;*.kst;*.log|Text Files (*.txt)|*.txt|Rich Text "
              "Files (*.rtf)|*.rtf|Encrypted Files (*.age)|*.age|All Files (*)|*");
    EXPECT_EQ(open.FilterIndex, 0u);
    EXPECT_EQ(open.DefaultExt, ".txt");
    const platform::CommonDialog& save = desktop.fileDialogs()[1];
    EXPECT_EQ(save.DialogTitle, "Save File");
    EXPECT_EQ(save.Flags.number(), 6u);
    EXPECT_EQ(save.FileName, folder.path("letter.txt"));
    // Save As's types: the plain one selected for a plain document, then the encrypted ones.
    EXPECT_EQ(save.Filter,
              "Text Files (*.txt)|*.txt|Encrypted with a passphrase (*.age)|*.age|Encrypted for "
              "recipients (*.age)|*.age");
    EXPECT_EQ(save.FilterIndex, 0u);
    EXPECT_EQ(save.DefaultExt, ".txt");
    EXPECT_TRUE(save.CancelError);
}

// A file without an extension is opened through All Files, which the next Open shows first.
TEST_F(MainWindowTest, TheOpenDialogComesBackWithTheFilterLastChosen) {
    start();
    folder.write("README", "Read me first.");
    constexpr std::size_t kAllFiles = 4;
    desktop.willSelectFilter(kAllFiles);
    desktop.willChooseFile(folder.path("README"));
    window().press("Ctrl+O");
    EXPECT_EQ(documentBox().Text(), "Read me first.");

    desktop.willCancelFileDialog();
    window().press("Ctrl+O");
    EXPECT_EQ(desktop.fileDialogs().back().FilterIndex, kAllFiles);
    // The save dialog keeps its own.
    desktop.willCancelFileDialog();
    window().choose("mnuFileSaveAs");
    EXPECT_EQ(desktop.fileDialogs().back().FilterIndex, 0u);
}

// Save proposed only the file's name, so a Save after Open wrote a second copy into the
// current folder: the program's.
TEST_F(MainWindowTest, SaveProposesTheFileLastOpenedOrSavedAndANewDocumentUntitledInDocuments) {
    start();
    const std::string untitled = desktop.documents + "/Untitled.txt";
    const auto proposedSave = [&] {
        desktop.willCancelFileDialog();
        window().choose("mnuFileSaveAs");
        return desktop.fileDialogs().back().FileName;
    };
    EXPECT_EQ(proposedSave(), untitled);

    folder.write("letter.txt", "Dear Ann,");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().choose("mnuFileOpen");
    EXPECT_EQ(proposedSave(), folder.path("letter.txt"));

    desktop.willChooseFile(folder.path("copy.txt"));
    window().choose("mnuFileSaveAs");
    EXPECT_EQ(proposedSave(), folder.path("copy.txt"));

    desktop.willChooseFile(folder.path("gone.txt"));  // a failed Open changes nothing
    window().choose("mnuFileOpen");
    EXPECT_EQ(proposedSave(), folder.path("copy.txt"));

    window().choose("mnuFileNew");
    documentBox().type("new");
    EXPECT_EQ(proposedSave(), untitled);
}

TEST_F(MainWindowTest, OpenOfAMissingFileIsSilentAndOtherReadFailuresAreShown) {
    start();
    documentBox().type("draft");
    main.setDocDirty("N");
    desktop.willChooseFile(folder.path("gone.txt"));
    window().choose("mnuFileOpen");
    EXPECT_THAT(desktop.messages(), IsEmpty());

    // A FIFO once kept Open waiting for a writer for ever: it is refused at once, saying why.
    ASSERT_EQ(::mkfifo(folder.path("pipe.txt").c_str(), 0600), 0);
    desktop.willChooseFile(folder.path("pipe.txt"));
    window().choose("mnuFileOpen");
    ASSERT_EQ(desktop.messages().size(), 1u);
    EXPECT_THAT(desktop.messages().front().text, StartsWith(kOpenFailure.text + "\n"));
    EXPECT_THAT(desktop.messages().front().text, HasSubstr("not a regular file"));

    EXPECT_EQ(main.document().Text(), "draft");
}

// "kestrelle notes.txt" showed an empty Untitled document for a file that was not there.
TEST_F(MainWindowTest, AFileNamedOnTheCommandLineThatCannotBeReadSaysWhy) {
    start();
    main.openFromDesktop(folder.path("notes.txt"));
    EXPECT_THAT(
        desktop.messages(),
        ElementsAre(fake::Message{kOpenFailure.text + "\nnotes.txt: No such file or directory", 16,
                                  kOpenFailure.title}));
    main.openFromDesktop(folder.path("gone.kst"));
    EXPECT_EQ(desktop.messages().size(), 2u);
    EXPECT_FALSE(desktop.loaded("frmUNProtect"));

    // Its name's bytes reach the file, UTF-8 or not.
    folder.write("caf\xe9.txt", "the caf\xc3\xa9 notes");
    main.openFromDesktop(folder.path("caf\xe9.txt"));
    EXPECT_EQ(desktop.messages().size(), 2u);
    EXPECT_EQ(main.document().Text(), "the caf\xc3\xa9 notes");
}

TEST_F(MainWindowTest, OpenOfAnEmptyFileEmptiesTheDocument) {
    start();
    documentBox().type("draft");
    main.setDocDirty("N");
    folder.write("empty.txt", "");
    desktop.willChooseFile(folder.path("empty.txt"));

    window().clickButton(toolbar::kOpen);

    EXPECT_EQ(main.document().Text(), "");
    EXPECT_TRUE(fake::inOrder(desktop.journal(), {"TextRTF RTFPrint.RichTextBox1 = "}));
}

// Whatever was opened so far is gone, and Save must not write it over the file.
TEST_F(MainWindowTest, AnOpenTheUserCancelsWhileItShowsLeavesANewDocument) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    documentBox().cancelNextShow();
    desktop.willChooseFile(folder.path("letter.txt"));
    window().choose("mnuFileOpen");

    EXPECT_EQ(main.document().Text(), "");
    EXPECT_EQ(main.DocDirty(), "N");
    EXPECT_THAT(desktop.messages(), IsEmpty());
    documentBox().type("new");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willCancelFileDialog();
    window().choose("mnuFileSave");
    EXPECT_EQ(desktop.fileDialogs().back().FileName, desktop.documents + "/Untitled.txt");
    EXPECT_EQ(folder.read("letter.txt"), "Dear Ann,");
}

// Ctrl+S on an open file asked three times ("Save Current Creation?", the dialog, "replace?")
// and Enter, Enter, Enter saved nothing.
TEST_F(MainWindowTest, SaveOfAFileWrittenBeforeWritesItThereAskingNothing) {
    start();
    folder.write("letter.txt", "Dear Ann,");
    desktop.willChooseFile(folder.path("letter.txt"));
    window().choose("mnuFileOpen");
    EXPECT_EQ(window().caption(), "letter.txt \u2014 Kestrelle v1.2");
    documentBox().typeAtCaret("Hello ");
    EXPECT_EQ(window().caption(), "*letter.txt \u2014 Kestrelle v1.2");
    const std::size_t dialogs = desktop.fileDialogs().size();

    window().press("Ctrl+S");

    EXPECT_THAT(desktop.messages(), IsEmpty());
    EXPECT_EQ(desktop.fileDialogs().size(), dialogs);
    EXPECT_EQ(folder.read("letter.txt"), "Hello Dear Ann,");
    EXPECT_EQ(main.DocDirty(), "N");
    EXPECT_EQ(window().caption(), "letter.txt \u2014 Kestrelle v1.2");
}

// Undo back to the text saved leaves nothing to save, as in Kate; a new document counts as
// changed only once it holds text.
TEST_F(MainWindowTest, TheDocumentIsChangedWhileItDiffersFromItsSavedPoint) {
    start();
    EXPECT_EQ(window().caption(), "Untitled \u2014 Kestrelle v1.2");
    documentBox().typeAtCaret(" ");
    EXPECT_EQ(main.DocDirty(), "N");  // blank
    documentBox().typeAtCaret("note");
    EXPECT_EQ(main.DocDirty(), "Y");
    EXPECT_EQ(window().caption(), "*Untitled \u2014 Kestrelle v1.2");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("note.txt"));
    window().choose("mnuFileSave");
    EXPECT_EQ(main.DocDirty(), "N");

    documentBox().typeAtCaret("s");
    EXPECT_EQ(main.DocDirty(), "Y");
    window().choose("mnuEditUndo");
    EXPECT_EQ(main.DocDirty(), "N");
    EXPECT_EQ(window().caption(), "note.txt \u2014 Kestrelle v1.2");
    window().choose("mnuFileExit");
    EXPECT_THAT(desktop.messages(), ElementsAre(kSaveQuestion));  // the first Save's alone
    EXPECT_TRUE(desktop.ended());
}

TEST_F(MainWindowTest, SaveWritesTheTextWithCrLfLineEndsAsUtf8) {
    start();
    // Mixes both line ends: the lone "\n" becomes "\r\n", the "\r\n" stays one line end instead of
    // growing a second "\r", and the last "\n" becomes an empty line of its own.
    documentBox().type("Grüße\naus Köln\r\n\n");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("letter.txt"));

    window().press("Ctrl+S");

    EXPECT_EQ(folder.read("letter.txt"), "Grüße\r\naus Köln\r\n\r\n");
}

TEST_F(MainWindowTest, SaveIntoAFolderThatIsGoneShowsTheFailureAndKeepsTheDocument) {
    start();
    documentBox().type("draft");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("gone/letter.txt"));

    window().choose("mnuFileSave");

    // The reason below the message, on a line of its own.
    ASSERT_EQ(desktop.messages().size(), 2u);
    EXPECT_THAT(desktop.messages()[1].text, StartsWith(saveFailure("").text));
    EXPECT_THAT(desktop.messages()[1].text, HasSubstr("No such file or directory"));
    EXPECT_EQ(main.document().Text(), "draft");
    EXPECT_EQ(main.DocDirty(), "Y");
    EXPECT_THAT(folder.names(), ElementsAre());
}

// gedit and Kate save a file the user may write in a folder the user may not; so does Save,
// keeping the file's old bytes in the state folder until the new ones are synced.
TEST_F(MainWindowTest, SaveOfAWritableFileInAFolderTheUserCannotWriteWritesItInPlace) {
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    std::filesystem::create_directory(folder.path("shared"));
    test_support::writeFile(folder.path("shared/letter.txt"), "old");
    std::filesystem::permissions(folder.path("shared"), std::filesystem::perms(0555));
    start();
    documentBox().type("new");
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("shared/letter.txt"));

    window().press("Ctrl+S");

    std::filesystem::permissions(folder.path("shared"), std::filesystem::perms(0755));
    EXPECT_THAT(desktop.messages(), ElementsAre(kSaveQuestion));
    EXPECT_EQ(folder.read("shared/letter.txt"), "new");
    EXPECT_EQ(main.DocDirty(), "N");
    EXPECT_THAT(folder.names("state/before-save"), IsEmpty());
}

// Open decides what a file holds, so the document shows the same text over any platform.
TEST_F(MainWindowTest, OpenShowsRichTextAndWindows1252TextAsTheirCharacters) {
    // In the rich text \par becomes a line end, the bold marks vanish and \'e9 becomes é. In the
    // second file the bytes 80, 96, 93 and 94 are no UTF-8 in these places, and read as
    // Windows-1252 they give the euro sign, a dash and curly quotes.
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } files[] = {
        {"letter.rtf", "{\\rtf1\\ansi\\ansicpg1252 Dear \\b Sir\\b0 ,\\par caf\\'e9}",
         "Dear Sir,\ncaf\xC3\xA9"},
        {"prices.txt", "\x80 5 \x96 \x93quoted\x94\r\nnext",
         "\xE2\x82\xAC 5 \xE2\x80\x93 \xE2\x80\x9Cquoted\xE2\x80\x9D\nnext"},
    };
    start();
    for (const auto& [name, bytes, shown] : files) {
        folder.write(name, bytes);
        desktop.willChooseFile(folder.path(name));
        window().choose("mnuFileOpen");
        EXPECT_EQ(main.document().Text(), shown) << name;
    }
    // Also shows that no save question came between the two files: opening leaves the document
    // unchanged.
    EXPECT_THAT(desktop.messages(), IsEmpty());
}

// A rich text taller than the rich view lays out would keep the window busy for good: it shows
// as its plain text, and the status bar says why.
TEST_F(MainWindowTest, ARichTextTooTallForTheRichViewShowsAsPlainTextAndSaysSo) {
    folder.write("long.rtf", "{\\rtf1\\ansi \\b many\\b0\\line lines}");
    start();
    documentBox().showNextRichTextAsPlain();
    desktop.willChooseFile(folder.path("long.rtf"));
    window().choose("mnuFileOpen");

    EXPECT_EQ(main.document().Text(), "many\nlines");
    EXPECT_EQ(statusTexts().back().text, "Shown as plain text: too long for rich text");
    EXPECT_THAT(desktop.messages(), IsEmpty());
}

}  // namespace
}  // namespace kestrelle::editor_test
