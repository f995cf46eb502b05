// SPDX-License-Identifier: MIT
// The unsaved document written aside while the user types, and offered back at the next start:
// the timers are the scripted platform's, moved on by the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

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
const fake::Message kRecoverNew{"Recover the unsaved text from a new document?", 36,
                                "Unsaved Text"};
const fake::Message kDeleteForGood{"Delete the unsaved text for good?", 36, "Unsaved Text"};

class Recovery : public MainWindowTest {
protected:
    // The copies' folder, as the program names it.
    std::string copiesFolder() { return folder.path("state/recovery"); }
    std::vector<std::string> copies() {
        main.settleRecovery();
        return std::filesystem::exists(copiesFolder()) ? folder.names("state/recovery")
                                                       : std::vector<std::string>{};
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
    std::string openEncrypted(const std::string& name, const std::string& text) {
        const age::Result made = age::encryptFromMemory(
            bytesOf(text), folder.path(name), kPassphrase, files::systemFiles(), {.workFactor = 1});
        EXPECT_EQ(made.outcome, age::Outcome::Completed) << made.reason;
        desktop.willChooseFile(folder.path(name));
        desktop.willTypePassphrase(kPassphrase);
        window().press("Ctrl+O");
        return folder.path(name);
    }
};

// The program started again over the same state folder, after the first run died.
struct NextRun {
    NextRun(const std::string& state, files::Files& files) : desktop(state), main(desktop, files) {
        main.Start();
    }
    fake::FakePlatform desktop;
    editor::frmMain main;
};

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
    for (int key = 0; key < 22; ++key) {
        type("x");
        desktop.passTime(kPause - 1);
        const std::vector<std::string> names = copies();
        if (names.empty()) continue;
        const std::string copy = folder.read("state/recovery/" + names.front());
        if (seen.empty() || seen.back() != copy) seen.push_back(copy);
    }
    // 30 seconds after the first key, then 30 seconds after the first key that followed.
    ASSERT_THAT(seen, SizeIs(2));
    EXPECT_EQ(seen[0].substr(seen[0].find('\n') + 1), std::string(11, 'x'));
    EXPECT_EQ(seen[1].substr(seen[1].find('\n') + 1), std::string(22, 'x'));
    EXPECT_THAT(copies(), SizeIs(1));
}

TEST_F(Recovery, SaveNewAndClosingWithoutSavingRemoveTheCopy) {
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
        {"new, not saved",
         [](fake::FakePlatform& desktop, const test_support::TempFolder&) {
             desktop.willAnswer(platform::Answer::No);
             desktop.mainWindow().press("Ctrl+N");
         }},
        {"closed, not saved",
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
        std::vector<Answer> answers;
        bool recovered;
        bool kept;
        std::vector<fake::Message> asked;
    } rows[] = {
        {"recovered", {Answer::Yes}, true, true, {kRecoverNew}},
        {"deleted", {Answer::No, Answer::Yes}, false, false, {kRecoverNew, kDeleteForGood}},
        {"kept for the next start",
         {Answer::No, Answer::No},
         false,
         true,
         {kRecoverNew, kDeleteForGood}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.story);
        test_support::TempFolder state;
        {
            fake::FakePlatform lost(state.path("state"));
            editor::frmMain died(lost, disk);
            died.Start();
            lost.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret("lost\nwork");
            lost.passTime(kPause);
        }
        NextRun next(state.path("state"), disk);
        for (const Answer answer : row.answers) next.desktop.willAnswer(answer);
        EXPECT_EQ(next.main.offerRecovery(), row.recovered);

        EXPECT_EQ(next.desktop.messages(), row.asked);
        EXPECT_EQ(next.main.document().Text(), row.recovered ? "lost\nwork" : "");
        EXPECT_EQ(next.main.DocDirty(), row.recovered ? "Y" : "N");
        EXPECT_EQ(state.names("state/recovery").size(), row.kept ? 1U : 0U);
        if (row.recovered) {
            // The taken copy is this run's now: Save removes it.
            next.desktop.willAnswer(Answer::Yes);
            next.desktop.willChooseFile(state.path("saved.txt"));
            next.desktop.mainWindow().press("Ctrl+S");
            next.main.settleRecovery();
            EXPECT_EQ(state.read("saved.txt"), "lost\r\nwork");
            EXPECT_THAT(state.names("state/recovery"), IsEmpty());
        }
    }
}

TEST_F(Recovery, ARecoveredDocumentKeepsItsFileAndFormForSave) {
    start();
    const std::string path = open("letter.txt", "Dear Ann,\nsee you.\n");
    type("P.S. ");
    desktop.passTime(kPause);
    main.settleRecovery();

    NextRun next(folder.path("state"), disk);
    next.desktop.willAnswer(platform::Answer::Yes);
    ASSERT_TRUE(next.main.offerRecovery());
    EXPECT_EQ(next.desktop.messages().front().text, "Recover the unsaved text from letter.txt?");
    EXPECT_EQ(next.main.documentForm().lineEnd, text::LineEnd::Lf);
    next.desktop.mainWindow().press("Ctrl+S");  // back into its file, asking nothing
    EXPECT_THAT(next.desktop.fileDialogs(), IsEmpty());
    EXPECT_EQ(folder.read(std::filesystem::path(path).filename()), "P.S. Dear Ann,\nsee you.\n");
}

// No file the program writes, the copies included, holds the plain text of an encrypted
// document; its copy opens with the document's passphrase, asked once at the next start.
TEST_F(Recovery, AnEncryptedDocumentsCopyIsAnAgeFileUnderItsPassphrase) {
    start();
    const std::string path = openEncrypted("secret.txt.age", "the vault opens at nine");
    type("Note: ");
    desktop.passTime(kPause);
    const std::vector<std::string> names = copies();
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

    NextRun next(folder.path("state"), disk);
    next.desktop.willAnswer(platform::Answer::Yes);
    next.desktop.willTypePassphrase("not it");
    next.desktop.willTypePassphrase(kPassphrase);
    ASSERT_TRUE(next.main.offerRecovery());
    EXPECT_EQ(next.main.document().Text(), "Note: the vault opens at nine");
    EXPECT_TRUE(next.main.documentEncrypted());
    EXPECT_EQ(next.main.DocDirty(), "Y");
    EXPECT_THAT(next.desktop.passphraseQuestions(), SizeIs(2));  // the wrong one, then the right
    EXPECT_EQ(next.desktop.passphraseQuestions().back().prompt, "Passphrase for secret.txt.age:");

    // Its copies go on under the same passphrase, without asking for it.
    next.desktop.window("RTFPrint").richTextBox("RichTextBox1").typeAtCaret("!");
    next.desktop.passTime(kPause);
    next.main.settleRecovery();
    const std::string again = folder.read("state/recovery/" + names[1]);
    EXPECT_EQ(age::decryptBytes(bytesOf(again), names[1], kPassphrase).text,
              "!Note: the vault opens at nine");
    EXPECT_THAT(next.desktop.passphraseQuestions(), SizeIs(2));
}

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
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        EXPECT_EQ(editor::readNoteLine(line), note) << line;
    }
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
