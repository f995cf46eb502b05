// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "editor/session.h"
#include "encrypted_letter.h"
#include "main_window_fixture.h"

namespace kestrelle::editor_test {
namespace {

using testing::ElementsAre;

// A test here ends a first run, then builds a NextRun on the settings and state folder it left,
// and compares tabs, caret, scroll place and text across the two.
class SessionTest : public MainWindowTest {
protected:
    // The file must exist and the dialog's answer be set before Ctrl+O, which uses both as it
    // runs. The text goes to disk as given, so a test that wants Windows line ends writes \r\n
    // itself.
    std::string open(const std::string& name, const std::string& text) {
        folder.write(name, text);
        desktop.willChooseFile(folder.path(name));
        window().press("Ctrl+O");
        return folder.path(name);
    }
    // The next start, on the same settings and state folder.
    struct NextRun {
        // The settings are copied in before Start and restoreSession, so a setting changed on the
        // first desktop counts if it is changed before this constructor runs. A later change there
        // is not carried over here.
        NextRun(const fake::FakeSettings& settings, const std::string& state, files::Files& files)
            : desktop(state), main(desktop, files) {
            desktop.settings() = settings;
            main.Start();
            main.restoreSession();
        }
        // Declared before main, which is built on it: members are constructed in this order and
        // destroyed in reverse, so the platform outlives the window that uses it.
        fake::FakePlatform desktop;
        editor::frmMain main;
    };
    // Captions in tab order, with their marks: a leading * for unsaved changes and "(encrypted)"
    // after the name.
    std::vector<std::string> tabs(fake::FakePlatform& platform) {
        std::vector<std::string> captions;
        for (const auto& tab : platform.mainWindow().documentTabs())
            captions.push_back(tab.caption);
        return captions;
    }
};

// No session came back at the next start. An encrypted document comes back locked, its text
// decrypted only once the user unlocks it; nothing of any text is in the session file.
TEST_F(SessionTest, TheDocumentsOpenAtExitComeBackInOrderWithTheirCaretsEncryptedOnesLocked) {
    start();
    open("first.txt", "one\r\ntwo\r\nthree");
    // The box counts a line end as one character: "one" and its break take offsets 0 to 3, "two"
    // starts at 4, so offset 6 stands before its "o".
    documentBox().select(6, 0);  // line 2, column 3
    const std::string letter = writeLetter(folder, true);
    desktop.willChooseFile(letter);
    desktop.willTypePassphrase(kPassphrase);
    window().press("Ctrl+O");
    open("second.txt", "second");
    window().press("Ctrl+N");  // a new document has no file: it does not come back
    // Leaves the first tab active rather than the last one opened, so the check for tab 0 after
    // the restart tests a remembered choice.
    window().clickTab(0);
    window().press("Ctrl+Q");
    ASSERT_TRUE(desktop.ended());
    const std::string session = folder.read("state/session");
    EXPECT_EQ(session.find("one"), std::string::npos);
    EXPECT_EQ(session.find("Dear Ann"), std::string::npos);
    // An equality, not a mask: a single group or other bit on the session file fails it.
    EXPECT_EQ(std::filesystem::status(folder.path("state/session")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    NextRun next(desktop.settings(), folder.path("state"), disk);
    EXPECT_THAT(tabs(next.desktop),
                ElementsAre("first.txt", "letter.txt.age (encrypted)", "second.txt"));
    EXPECT_EQ(next.desktop.mainWindow().activeDocumentTab(), 0u);
    EXPECT_EQ(next.main.document().RichTextBox1().caretPlace(), (platform::CaretPlace{2, 3}));
    // No passphrase has been prepared for this run yet, so the restore must get by without asking
    // for one.
    EXPECT_TRUE(next.desktop.passphraseQuestions().empty());

    next.desktop.mainWindow().clickTab(1);
    EXPECT_TRUE(next.main.documentLocked());
    EXPECT_EQ(next.main.document().Text(), "");
    next.desktop.willTypePassphrase(kPassphrase);
    next.main.unlockDocument();
    EXPECT_EQ(next.main.document().Text(), kLetterShown);
    EXPECT_EQ(next.main.documentForm().lineEnd, text::LineEnd::CrLf);
}

// Each document keeps the place it was scrolled to, from tab to tab and to the next start, as it
// keeps its caret.
TEST_F(SessionTest, EachDocumentComesBackScrolledWhereItWas) {
    std::string lines;
    for (int line = 1; line <= 100; ++line) lines += "line " + std::to_string(line) + "\r\n";
    start();
    open("long.txt", lines);
    documentBox().setCaretPlace({45, 2});
    documentBox().setTopLine(40);  // the user scrolls
    open("other.txt", lines);
    // Both files hold the same 100 lines, so the differing top lines, 40 and 7, are what tells
    // whether one tab's place leaked into the other.
    documentBox().setTopLine(7);
    window().clickTab(0);
    EXPECT_EQ(documentBox().topLine(), 40);
    EXPECT_EQ(main.document().RichTextBox1().caretPlace(), (platform::CaretPlace{45, 2}));
    window().press("Ctrl+Q");

    NextRun next(desktop.settings(), folder.path("state"), disk);
    // The tabs share this one box, which shows the active document; the reference stays good after
    // the click on tab 1 and then reads 7.
    auto& box = next.desktop.window("RTFPrint").richTextBox("RichTextBox1");
    EXPECT_EQ(box.topLine(), 40);
    EXPECT_EQ(box.caretPlace(), (platform::CaretPlace{45, 2}));
    next.desktop.mainWindow().clickTab(1);
    EXPECT_EQ(box.topLine(), 7);
}

// With session/keepUnsaved, Exit asks nothing and leaves the unsaved documents to their
// recovery copies, as Notepad++ does; an end signal (a logout) keeps them so whatever the
// setting. The next start gives them back in their tabs, still unsaved, an encrypted one locked,
// and nothing of them is left for the recovery offer; their files are as they were.
TEST_F(SessionTest, UnsavedDocumentsLeftAtTheEndComeBackUnsavedInTheirTabs) {
    enum class Ending { ExitKeepingUnsaved, EndSignal };
    for (const Ending ending : {Ending::ExitKeepingUnsaved, Ending::EndSignal}) {
        SCOPED_TRACE(ending == Ending::EndSignal ? "end signal" : "Exit");
        test_support::TempFolder run;
        // Hides the fixture's desktop. Each pass has its own folder, state and settings, so the
        // second ending can't find what the first one left, nor its keepUnsaved setting.
        fake::FakePlatform desktop(run.path("state"));
        if (ending == Ending::ExitKeepingUnsaved) {
            desktop.settings().setText("session/keepUnsaved", "true");
        }
        // Held in an optional so that this run's window can be destroyed in mid-test, before the
        // next run starts on the same state folder.
        std::optional<editor::frmMain> main(std::in_place, desktop, disk);
        main->Start();
        auto box = [&desktop]() -> fake::FakeRichTextBox& {
            return desktop.window("RTFPrint").richTextBox("RichTextBox1");
        };
        run.write("first.txt", "one");
        run.write("saved.txt", "as it is");
        desktop.willChooseFile(run.path("first.txt"));
        desktop.mainWindow().press("Ctrl+O");
        // A newly opened document has its caret at the start, so this gives "changed one", and
        // "P.S. " likewise lands before the letter's text.
        box().typeAtCaret("changed ");
        desktop.mainWindow().press("Ctrl+N");
        box().typeAtCaret("new note");
        const std::string letter = writeLetter(run, true);
        desktop.willChooseFile(letter);
        desktop.willTypePassphrase(kPassphrase);
        desktop.mainWindow().press("Ctrl+O");
        box().typeAtCaret("P.S. ");
        desktop.willChooseFile(run.path("saved.txt"));
        desktop.mainWindow().press("Ctrl+O");
        // Tab 1 is neither the first nor the last opened, so finding it active after the restart
        // can't be a default.
        desktop.mainWindow().clickTab(1);

        if (ending == Ending::EndSignal) {
            ASSERT_TRUE(desktop.raiseEndSignal(platform::EndSignal::Terminate));
        } else {
            desktop.mainWindow().press("Ctrl+Q");
        }
        ASSERT_TRUE(desktop.ended());
        EXPECT_TRUE(desktop.unsavedQuestions().empty());
        EXPECT_THAT(desktop.messages(), testing::IsEmpty());
        // The first window is gone before the files are read and the next run begins, so nothing
        // it does on destruction can come later.
        main.reset();
        EXPECT_EQ(run.read("first.txt"), "one");
        const std::string session = run.read("state/session");
        EXPECT_EQ(session.find("new note"), std::string::npos);
        EXPECT_EQ(session.find("P.S."), std::string::npos);

        NextRun next(desktop.settings(), run.path("state"), disk);
        // Four tabs, with no blank one in front: the untouched document of the first start gave
        // way to first.txt. The unmodified saved.txt comes back without a star.
        EXPECT_THAT(tabs(next.desktop), ElementsAre("*first.txt", "*Untitled",
                                                    "*letter.txt.age (encrypted)", "saved.txt"));
        // NextRun's constructor has already restored the session, so the recovery copies have been
        // taken up by their tabs when this asks.
        EXPECT_FALSE(next.main.offerRecovery());
        EXPECT_EQ(next.desktop.mainWindow().activeDocumentTab(), 1u);
        EXPECT_EQ(next.main.document().Text(), "new note");
        next.desktop.mainWindow().clickTab(0);
        EXPECT_EQ(next.main.document().Text(), "changed one");
        EXPECT_EQ(next.main.DocDirty(), "Y");
        next.desktop.mainWindow().clickTab(2);
        EXPECT_TRUE(next.main.documentLocked());
        // Neither the restore nor the click on the locked tab may ask; the passphrase is prepared
        // just afterwards, for unlockDocument.
        EXPECT_TRUE(next.desktop.passphraseQuestions().empty());
        next.desktop.willTypePassphrase(kPassphrase);
        ASSERT_TRUE(next.main.unlockDocument());
        EXPECT_EQ(next.main.document().Text(), "P.S. " + kLetterShown);
        EXPECT_EQ(next.main.DocDirty(), "Y");
        // Saved now, it goes where it came from.
        next.desktop.mainWindow().press("Ctrl+S");
        EXPECT_EQ(next.main.DocDirty(), "N");
    }
}

TEST_F(SessionTest, AFileGoneSinceIsSaidOnceAndTheSettingTurnsTheSessionOff) {
    start();
    open("first.txt", "one");
    open("second.txt", "two");
    window().press("Ctrl+Q");
    // Removed after the exit, so the session still names the file and the next start has to cope
    // with its absence.
    std::filesystem::remove(folder.path("second.txt"));
    {
        NextRun next(desktop.settings(), folder.path("state"), disk);
        EXPECT_THAT(tabs(next.desktop), ElementsAre("first.txt"));
        EXPECT_EQ(next.desktop.mainWindow().statusText(), "second.txt is no longer there");
    }
    // Set on the first run's desktop, from which the next NextRun copies its settings. first.txt
    // still exists, so the lone Untitled tab comes from the setting.
    desktop.settings().setText("session/restore", "false");
    NextRun off(desktop.settings(), folder.path("state"), disk);
    EXPECT_THAT(tabs(off.desktop), ElementsAre("Untitled"));
}

TEST(SessionFile, ReadsBackWhatItWroteAndLeavesOutWhatIsNoSession) {
    // The first path has blanks, a % and a line break, which must survive a format that gives each
    // document one line. The last document has no path and is known by its recovery copy's name
    // alone.
    const editor::Session session{
        .documents = {{"/home/ann/100% notes\n.txt", "", {3, 7}, 2, false},
                      {"/home/ann/diary.age", "", {1, 1}, 1, true},
                      {"", "run0123-4.recovery", {9, 1}, 5, false}},
        .active = 1};
    EXPECT_EQ(editor::readSession(editor::sessionText(session)), session);
    // A wrong first line rejects the whole text with nullopt, whereas a bad line further down
    // costs just that document.
    EXPECT_EQ(editor::readSession("something else\n"), std::nullopt);
    // Of the five documents /b alone is well formed: the others have a letter for a number, an
    // unknown kind, two numbers instead of three, and an empty name.
    const std::optional<editor::Session> damaged = editor::readSession(
        "kestrelle-session 2\nactive 9\ndoc x 1 1 plain /a\ndoc 1 1 1 plain /b\ndoc 1 1 1 rtf "
        "/c\ndoc 1 1 plain /d\nunsaved 1 1 1 age \n");
    ASSERT_TRUE(damaged);
    ASSERT_EQ(damaged->documents.size(), 1u);
    EXPECT_EQ(damaged->documents[0].path, "/b");
    // Active 9 is out of range with one document left, so it falls back to 0 and stays a valid
    // index.
    EXPECT_EQ(damaged->active, 0u);
}

}  // namespace
}  // namespace kestrelle::editor_test
