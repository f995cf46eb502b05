// SPDX-License-Identifier: MIT
// The unsaved document written aside while the user types, and offered back at the next start:
// the timers are the scripted platform's, moved on by the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "age/age_files.h"
#include "editor/recovery.h"
#include "encrypted_letter.h"
#include "files/bytes.h"
#include "main_window_fixture.h"
#include "platform/message_box.h"

namespace kestrelle::editor_test {
namespace {

using files::bytesOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::int64_t kPause = editor::frmMain::kRecoveryPauseMs;
constexpr std::int64_t kLongest = editor::frmMain::kRecoveryLongestMs;
const fake::Message kDeleteForGood{"Delete the unsaved text for good?", 36, "Unsaved Text"};

// The copies in a recovery folder, without the runs' lock files.
std::vector<std::string> copiesIn(const test_support::TempFolder& folder, const std::string& in) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder.path(in))) return names;
    for (const std::string& name : folder.names(in)) {
        if (!name.ends_with(".lock")) names.push_back(name);
    }
    return names;
}

class Recovery : public MainWindowTest {
protected:
    // The copies' folder, as the program names it.
    std::string copiesFolder() { return folder.path("state/recovery"); }
    std::vector<std::string> copies() {
        main.settleRecovery();
        return copiesIn(folder, "state/recovery");
    }
    std::string onlyCopy() {
        const std::vector<std::string> names = copies();
        EXPECT_THAT(names, SizeIs(1));
        return names.empty() ? std::string() : folder.read("state/recovery/" + names.front());
    }
    void type(std::string_view text) { documentBox().typeAtCaret(text); }
    // A plain text file in the folder, opened.
    std::string open(const std::string& name, const std::string& bytes) {
        folder.write(name, bytes);
        desktop.willChooseFile(folder.path(name));
        window().press("Ctrl+O");
        return folder.path(name);
    }
};

// The program started again over the same state folder, after the first run died.
struct NextRun {
    NextRun(const std::string& state, files::Files& files) : desktop(state), main(desktop, files) {
        main.Start();
    }
    fake::FakeWindow& offer() { return desktop.window("frmRecovery"); }
    std::vector<std::string> offered() { return offer().listBox("lstCopies").lines(); }
    fake::FakePlatform desktop;
    editor::frmMain main;
};

// A run that types, leaves its copy and dies without a word, as a killed program does.
void runThatDies(const std::string& state, files::Files& files, std::string_view typed) {
    fake::FakePlatform lost(state);
    editor::frmMain died(lost, files);
    died.Start();
    lost.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret(typed);
    lost.passTime(kPause);
    died.settleRecovery();
}

TEST_F(Recovery, ACopyAppearsOnceTypingPausesAndKeepsTheTextAndWhereItCameFrom) {
    start();
    type("a new letter");
    desktop.passTime(kPause - 1);
    EXPECT_THAT(copies(), IsEmpty());
    desktop.passTime(1);
    EXPECT_EQ(onlyCopy(), "kestrelle-recovery 1 plain UTF-8 nobom crlf nokept \na new letter");
    const auto folderMode = std::filesystem::status(copiesFolder()).permissions();
    EXPECT_EQ(folderMode, std::filesystem::perms::owner_all);
    const auto copyMode =
        std::filesystem::status(copiesFolder() + "/" + copies().front()).permissions();
    EXPECT_EQ(copyMode, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // An opened file's copy names it, in its form: here UTF-8 with a mark and LF line ends.
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+W");
    const std::string path = open("100% notes.txt", "\xEF\xBB\xBFone\ntwo\n");
    type("!");
    desktop.passTime(kPause);
    EXPECT_EQ(onlyCopy(), "kestrelle-recovery 1 plain UTF-8 bom lf nokept " +
                              std::string(std::filesystem::path(path).parent_path()) +
                              "/100%25 notes.txt\n!one\ntwo\n");
}

// A key every 2.999 seconds: typing never pauses long enough, and the longest wait decides.
TEST_F(Recovery, WhileTypingGoesOnTheCopyIsReplacedAtLeastEveryThirtySeconds) {
    start();
    std::vector<std::string> seen;
    // Key n falls at n times 2.999 seconds. The first wait ends at 30 seconds, after key 10 at
    // 29.990, so the copy holds 11 letters. Key 11 at 32.989 starts the next wait, which ends at
    // 62.989, just after key 21, so that copy holds 22. The loop ends one millisecond before the
    // pause after the last key would write again.
    for (int key = 0; key < 22; ++key) {
        type("x");
        desktop.passTime(kPause - 1);
        const std::vector<std::string> names = copies();
        // The first ten rounds end before 30 seconds have passed, so there is no copy to read yet.
        if (names.empty()) continue;
        const std::string copy = folder.read("state/recovery/" + names.front());
        // Keeps a copy only when it differs from the last one seen, so the list counts writes and
        // not rounds.
        if (seen.empty() || seen.back() != copy) seen.push_back(copy);
    }
    // 30 seconds after the first key, then 30 seconds after the first key that followed.
    ASSERT_THAT(seen, SizeIs(2));
    EXPECT_EQ(seen[0].substr(seen[0].find('\n') + 1), std::string(11, 'x'));
    EXPECT_EQ(seen[1].substr(seen[1].find('\n') + 1), std::string(22, 'x'));
    // The second copy took the place of the first; it was not added beside it.
    EXPECT_THAT(copies(), SizeIs(1));
}

TEST_F(Recovery, SaveAndClosingWithoutSavingRemoveTheCopy) {
    const struct {
        const char* story;
        std::function<void(fake::FakePlatform&, const test_support::TempFolder&)> act;
    } rows[] = {
        {"saved",
         [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
             desktop.willAnswer(platform::Answer::Yes);
             desktop.willChooseFile(folder.path("saved.txt"));
             desktop.mainWindow().press("Ctrl+S");
         }},
        {"closed, not saved",
         [](fake::FakePlatform& desktop, const test_support::TempFolder&) {
             desktop.willAnswer(platform::Answer::No);
             desktop.mainWindow().press("Ctrl+W");
         }},
        {"program closed, not saved",
         [](fake::FakePlatform& desktop, const test_support::TempFolder&) {
             desktop.willAnswer(platform::Answer::No);
             EXPECT_TRUE(desktop.mainWindow().close());
         }},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.story);
        type("draft");
        desktop.passTime(kPause);
        ASSERT_THAT(copies(), SizeIs(1));
        row.act(desktop, folder);
        EXPECT_THAT(copies(), IsEmpty());
        // Nothing left to write once the work is saved or given up.
        desktop.passTime(kLongest);
        EXPECT_THAT(copies(), IsEmpty());
    }
}

TEST_F(Recovery, AtStartTheCopyIsOfferedAndTakenBackOrDeletedOnlyWhenConfirmed) {
    using platform::Answer;
    const struct {
        const char* story;
        std::vector<const char*> buttons;
        std::vector<Answer> answers;
        bool recovered;
        bool kept;
    } rows[] = {
        {"recovered", {"cmdRecover"}, {}, true, true},
        {"deleted", {"cmdDiscard"}, {Answer::Yes}, false, false},
        {"not deleted, then kept for the next start",
         {"cmdDiscard", "cmdLater"},
         {Answer::No},
         false,
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.story);
        test_support::TempFolder state;
        runThatDies(state.path("state"), disk, "lost\nwork");
        NextRun next(state.path("state"), disk);
        for (const Answer answer : row.answers) next.desktop.willAnswer(answer);
        ASSERT_TRUE(next.main.offerRecovery());
        EXPECT_THAT(next.offered(), ElementsAre("A new document"));
        EXPECT_FALSE(next.desktop.window("RTFPrint").enabled());
        for (const char* button : row.buttons) next.offer().click(button);

        // The window closes once nothing is left in it.
        EXPECT_FALSE(next.desktop.loaded("frmRecovery"));
        EXPECT_TRUE(next.desktop.window("RTFPrint").enabled());
        EXPECT_EQ(next.desktop.messages().size(), row.answers.size());
        if (!row.answers.empty()) {
            EXPECT_EQ(next.desktop.messages().front(), kDeleteForGood);
        }
        EXPECT_EQ(next.main.document().Text(), row.recovered ? "lost\nwork" : "");
        EXPECT_EQ(next.main.DocDirty(), row.recovered ? "Y" : "N");
        EXPECT_EQ(copiesIn(state, "state/recovery").size(), row.kept ? 1U : 0U);
        if (row.recovered) {
            // The taken copy is this run's now: Save removes it.
            next.desktop.willAnswer(Answer::Yes);
            next.desktop.willChooseFile(state.path("saved.txt"));
            next.desktop.mainWindow().press("Ctrl+S");
            next.main.settleRecovery();
            EXPECT_EQ(state.read("saved.txt"), "lost\r\nwork");
            EXPECT_THAT(copiesIn(state, "state/recovery"), IsEmpty());
        }
    }
}

// Two programs at once over one folder: the second neither offers, takes nor deletes what the
// first is still writing, and offers it once the first has ended.
TEST_F(Recovery, ALiveRunsCopyIsNeverOfferedNorTouched) {
    start();
    type("still typing");
    desktop.passTime(kPause);
    const std::vector<std::string> first = copies();
    ASSERT_THAT(first, SizeIs(1));
    {
        NextRun second(folder.path("state"), disk);
        EXPECT_FALSE(second.main.offerRecovery());
        EXPECT_FALSE(second.desktop.loaded("frmRecovery"));
    }
    EXPECT_EQ(copies(), first);
    // The first goes on writing its own copy.
    type("!");
    desktop.passTime(kPause);
    EXPECT_EQ(copies(), first);
    EXPECT_THAT(onlyCopy(), testing::EndsWith("still typing!"));
}

// Every copy of every ended run is listed at once; one that cannot be recovered is named with
// the reason, and the start goes on. A sparse copy of 1 TiB is never read.
TEST_F(Recovery, EveryEndedRunsCopyIsListedAtOnceAndABadOneNeverEndsTheStart) {
    runThatDies(folder.path("state"), disk, "first");
    runThatDies(folder.path("state"), disk, "second");
    const std::string recovery = folder.path("state/recovery");
    folder.write("state/recovery/copy-damaged.recovery", "not a note\n");
    folder.write("state/recovery/copy-huge.recovery",
                 "kestrelle-recovery 1 plain UTF-8 nobom crlf nokept \n");
    std::filesystem::resize_file(recovery + "/copy-huge.recovery", std::uint64_t{1} << 40);
    folder.write("state/recovery/copy-planted.recovery",
                 "kestrelle-recovery 1 plain UTF-8 nobom crlf nokept /home/ann/.bashrc\nrm\n");
    std::filesystem::permissions(recovery + "/copy-planted.recovery",
                                 std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);

    NextRun next(folder.path("state"), disk);
    ASSERT_TRUE(next.main.offerRecovery());
    const std::vector<std::string> lines = next.offered();
    ASSERT_THAT(lines, SizeIs(5));
    EXPECT_THAT(lines,
                testing::Contains(testing::EndsWith(".recovery (cannot be recovered: damaged)")));
    EXPECT_THAT(lines, testing::Contains(testing::EndsWith(
                           ".recovery (cannot be recovered: too large (1024 GiB))")));
    EXPECT_THAT(lines, testing::Contains(testing::EndsWith(
                           ".recovery (cannot be recovered: refused: it is writable by others)")));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "A new document"), 2);

    // The damaged copy cannot be taken back, but it can be discarded.
    const auto damaged = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.ends_with("damaged)");
    });
    next.offer().select("lstCopies", static_cast<std::size_t>(damaged - lines.begin()));
    next.offer().click("cmdRecover");
    EXPECT_EQ(next.desktop.messages().back().text,
              "This unsaved text cannot be recovered.\ndamaged");
    EXPECT_EQ(next.main.document().Text(), "");
    next.desktop.willAnswer(platform::Answer::Yes);
    next.offer().click("cmdDiscard");
    EXPECT_THAT(next.offered(), SizeIs(4));

    // The others stay while one is recovered.
    const std::vector<std::string> left = next.offered();
    const auto newDocument = std::find(left.begin(), left.end(), "A new document");
    next.offer().select("lstCopies", static_cast<std::size_t>(newDocument - left.begin()));
    next.offer().click("cmdRecover");
    EXPECT_THAT(next.main.document().Text(), testing::AnyOf("first", "second"));
    EXPECT_THAT(next.offered(), SizeIs(3));
    next.offer().click("cmdLater");
    EXPECT_FALSE(next.desktop.loaded("frmRecovery"));
    EXPECT_THAT(copiesIn(folder, "state/recovery"), SizeIs(4));
}

// A folder that others may write, or that is a link, is not trusted as the user's own, and
// nothing in it is offered; its permissions, or the target's, are left as they were.
TEST_F(Recovery, AFolderOthersMayWriteIsNeverOffered) {
    runThatDies(folder.path("state"), disk, "planted?");
    const std::string recovery = folder.path("state/recovery");
    std::filesystem::permissions(recovery, std::filesystem::perms::group_write,
                                 std::filesystem::perm_options::add);
    NextRun next(folder.path("state"), disk);
    EXPECT_FALSE(next.main.offerRecovery());
    EXPECT_FALSE(next.desktop.loaded("frmRecovery"));
    EXPECT_THAT(copiesIn(folder, "state/recovery"), SizeIs(1));
    EXPECT_EQ(std::filesystem::status(recovery).permissions(),
              std::filesystem::perms::owner_all | std::filesystem::perms::group_write);
    // Told once, and it stays: nothing typed now is kept either.
    const std::string refusal =
        "Unsaved text is not being kept: the folder " + recovery + " is writable by others";
    EXPECT_EQ(next.desktop.mainWindow().warningText(), refusal);
    EXPECT_TRUE(next.desktop.messages().empty());
    next.desktop.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret("more");
    next.desktop.passTime(kPause);
    next.main.settleRecovery();
    EXPECT_EQ(next.desktop.mainWindow().warningText(), refusal);
    EXPECT_THAT(copiesIn(folder, "state/recovery"), SizeIs(1));
}

// The user must not type believing the text is kept: the status bar says so as soon as a copy
// fails, whatever the status text does meanwhile, until a Save leaves nothing unsaved.
TEST_F(Recovery, ACopyThatCannotBeWrittenIsSaidAtOnceUntilTheNextSave) {
    start();
    disk.failWriteAtByte = 10;
    type("a letter that does not fit");
    desktop.passTime(kPause);
    const std::string notKept = "Unsaved text is not being kept: No space left on device";
    // Without waiting for the copies: the copies' thread wakes the window itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (window().warningText().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        desktop.deliverWakeups();
    }
    EXPECT_EQ(window().warningText(), notKept);
    window().press("F1");  // the status text comes and goes; the warning stays
    EXPECT_EQ(window().warningText(), notKept);
    type("!");
    desktop.passTime(kPause);
    main.settleRecovery();
    EXPECT_EQ(window().warningText(), notKept);

    disk.failWriteAtByte.reset();
    desktop.willAnswer(platform::Answer::Yes);
    desktop.willChooseFile(folder.path("letter.txt"));
    window().press("Ctrl+S");
    EXPECT_EQ(window().warningText(), "");
    main.settleRecovery();
    EXPECT_EQ(window().warningText(), "");
}

// Killed politely (the session ends, the terminal closes, Ctrl+C), the program first writes what
// was typed since the last copy, encrypted for an encrypted document, and ends; nothing a
// command still running does afterwards takes the copy away.
TEST_F(Recovery, AnEndSignalWritesTheCopyAtOnceAndTheNextStartOffersIt) {
    for (const platform::EndSignal signal :
         {platform::EndSignal::Terminate, platform::EndSignal::HangUp,
          platform::EndSignal::Interrupt}) {
        test_support::TempFolder state;
        {
            fake::FakePlatform ending(state.path("state"));
            editor::frmMain main(ending, disk);
            main.Start();
            ending.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret("typed just now");
            ASSERT_TRUE(ending.raiseEndSignal(signal));
            EXPECT_TRUE(ending.ended());
            EXPECT_THAT(copiesIn(state, "state/recovery"), SizeIs(1));
            // A save offer that was open when the signal came, answered No.
            ending.willAnswer(platform::Answer::No);
            ending.mainWindow().press("Ctrl+N");
            main.settleRecovery();
            EXPECT_THAT(copiesIn(state, "state/recovery"), SizeIs(1));
        }
        NextRun next(state.path("state"), disk);
        ASSERT_TRUE(next.main.offerRecovery());
        next.offer().click("cmdRecover");
        EXPECT_EQ(next.main.document().Text(), "typed just now");
    }
}

TEST_F(Recovery, ARecoveredDocumentKeepsItsFileAndFormForSave) {
    const std::string path = folder.path("letter.txt");
    {
        fake::FakePlatform lost(folder.path("state"));
        editor::frmMain died(lost, disk);
        died.Start();
        folder.write("letter.txt", "Dear Ann,\nsee you.\n");
        lost.willChooseFile(path);
        lost.mainWindow().press("Ctrl+O");
        lost.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret("P.S. ");
        lost.passTime(kPause);
        died.settleRecovery();
    }

    NextRun next(folder.path("state"), disk);
    ASSERT_TRUE(next.main.offerRecovery());
    EXPECT_THAT(next.offered(), ElementsAre("letter.txt (in " + folder.root().string() + ")"));
    next.offer().click("cmdRecover");
    EXPECT_EQ(next.main.documentForm().lineEnd, text::LineEnd::Lf);
    next.desktop.mainWindow().press("Ctrl+S");  // back into its file, asking nothing
    EXPECT_THAT(next.desktop.fileDialogs(), IsEmpty());
    EXPECT_EQ(folder.read(std::filesystem::path(path).filename()), "P.S. Dear Ann,\nsee you.\n");
}

// No file the program writes, the copies included, holds the plain text of an encrypted
// document; its copy opens with the document's passphrase, asked once at the next start.
TEST_F(Recovery, AnEncryptedDocumentsCopyIsAnAgeFileUnderItsPassphrase) {
    std::string path;
    {
        // The fixture's program, its run ended before the next starts.
        fake::FakePlatform lost(folder.path("state"));
        editor::frmMain died(lost, disk);
        died.Start();
        path = folder.path("secret.txt.age");
        const age::Result made =
            age::encryptFromMemory(bytesOf("the vault opens at nine"), path, kPassphrase,
                                   files::systemFiles(), {.workFactor = 1});
        ASSERT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
        lost.willChooseFile(path);
        lost.willTypePassphrase(kPassphrase);
        lost.mainWindow().press("Ctrl+O");
        lost.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret("Note: ");
        lost.passTime(kPause);
        died.settleRecovery();
        const std::vector<std::string> names = copiesIn(folder, "state/recovery");
        ASSERT_THAT(names, SizeIs(2));
        const std::string note = folder.read("state/recovery/" + names[0]);
        EXPECT_EQ(note, "kestrelle-recovery 1 age UTF-8 nobom crlf nokept " + path + "\n");
        const std::string copy = folder.read("state/recovery/" + names[1]);
        EXPECT_EQ(names[1], names[0] + ".age");
        const age::DecryptedText opened = age::decryptBytes(bytesOf(copy), names[1], kPassphrase);
        ASSERT_EQ(opened.result.outcome, age::Outcome::Completed) << opened.result.reason;
        EXPECT_EQ(opened.text, "Note: the vault opens at nine");
        // The document's own header: no scrypt ran for the copy.
        const std::string document = folder.read("secret.txt.age");
        EXPECT_EQ(copy.substr(0, copy.find("\n---")), document.substr(0, document.find("\n---")));

        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.root())) {
            if (!entry.is_regular_file()) continue;
            const std::string bytes = test_support::readFile(entry.path());
            EXPECT_EQ(bytes.find("vault"), std::string::npos) << entry.path();
            EXPECT_EQ(bytes.find("Note:"), std::string::npos) << entry.path();
        }
    }

    NextRun next(folder.path("state"), disk);
    next.desktop.willTypePassphrase("not it");
    next.desktop.willTypePassphrase(kPassphrase);
    ASSERT_TRUE(next.main.offerRecovery());
    EXPECT_THAT(next.offered(), ElementsAre("secret.txt.age (in " + folder.root().string() + ")"));
    next.offer().click("cmdRecover");
    EXPECT_EQ(next.main.document().Text(), "Note: the vault opens at nine");
    EXPECT_TRUE(next.main.documentEncrypted());
    EXPECT_EQ(next.main.DocDirty(), "Y");
    EXPECT_THAT(next.desktop.passphraseQuestions(), SizeIs(2));  // the wrong one, then the right
    EXPECT_EQ(next.desktop.passphraseQuestions().back().prompt, "Passphrase for secret.txt.age:");

    // Its copies go on under the same passphrase, without asking for it.
    next.desktop.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret("!");
    next.desktop.passTime(kPause);
    next.main.settleRecovery();
    const std::vector<std::string> names = copiesIn(folder, "state/recovery");
    ASSERT_THAT(names, SizeIs(2));
    const std::string again = folder.read("state/recovery/" + names[1]);
    EXPECT_EQ(age::decryptBytes(bytesOf(again), names[1], kPassphrase).text,
              "!Note: the vault opens at nine");
    EXPECT_THAT(next.desktop.passphraseQuestions(), SizeIs(2));
}

// The first note is all defaults. The second has a path with both the characters %0A and a real
// line feed: the percent sign must be escaped, or the name would come back with a second line
// feed, and the line feed must be escaped, or the note would no longer be one line.
TEST(RecoveryNote, ReadsBackWhatItWroteAndNothingElse) {
    const editor::CopyNote notes[] = {
        {},
        {.path = "/home/ann/odd %0A name\nwith a line feed.txt",
         .form = {.encoding = "UTF-16BE",
                  .byteOrderMark = true,
                  .lineEnd = text::LineEnd::Cr,
                  .invalidBytesKept = true},
         .encrypted = true},
        {.path = "relative name.txt", .form = {.lineEnd = text::LineEnd::Lf}},
    };
    for (const editor::CopyNote& note : notes) {
        const std::string line = editor::noteLine(note);
        // The only line feed is the one that ends the note; the document's text begins right after
        // it.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(editor::readNoteLine(line), note) << line;
    }
    // One defect in each line: nothing at all, no closing line feed, an unknown version, an
    // unknown kind, an escape that is not hexadecimal, and missing fields. Such a line must give
    // no note, not one filled up with defaults.
    for (const char* line : {"", "kestrelle-recovery 1 plain UTF-8 nobom crlf nokept ",
                             "kestrelle-recovery 2 plain UTF-8 nobom crlf nokept \n",
                             "kestrelle-recovery 1 rich UTF-8 nobom crlf nokept \n",
                             "kestrelle-recovery 1 plain UTF-8 nobom crlf nokept %zz\n",
                             "kestrelle-recovery 1 plain UTF-8 nobom\n"}) {
        EXPECT_EQ(editor::readNoteLine(line), std::nullopt) << line;
    }
}

}  // namespace
}  // namespace kestrelle::editor_test
