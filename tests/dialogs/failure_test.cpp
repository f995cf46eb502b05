// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>

#include "dialog_fixture.h"
#include "support/faulty_files.h"

namespace kestrelle::dialogs_test {
namespace {

using fake::Message;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::StartsWith;

// Runs the four dialogs into failures, one table row each, and checks that the user is told the
// reason once while the folder keeps its exact contents. A row's prepare function fills the folder
// and may queue the answer to the replace question; the test then takes a snapshot, loads the
// dialog on a disk that may fail, submits the password and compares. Rows with a byte limit fail
// in writing, the others because of the name or content of the chosen file.
struct FailureCase {
    std::string story;
    DialogKind kind;
    void (*prepare)(fake::FakePlatform&, const test_support::TempFolder&);
    std::string chosen;
    std::optional<std::size_t> diskFailsAfter;  // bytes written before the disk is full
    std::string reasonSays;                     // a part of the reason shown below the text
};
void PrintTo(const FailureCase& row, std::ostream* out) {
    *out << row.story;
}

// Maps each name to its bytes, so one comparison of two snapshots finds an added, a missing and a
// changed file.
std::map<std::string, std::string> contents(const test_support::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.names()) files[name] = folder.read(name);
    return files;
}

class FailingWork : public DialogTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingWork, ShowsWhyLeavesTheFolderAsItWasAndUnloads) {
    const FailureCase& row = GetParam();
    row.prepare(desktop, folder);
    // Taken after prepare, so that an older output file made by the row belongs to the state that
    // must survive.
    const auto before = contents(folder);
    test_support::FaultyFiles disk;
    // An empty value sets no limit, so such a row has to fail for its own reason and not for want
    // of space.
    disk.failWriteAtByte = row.diskFailsAfter;
    auto dialog = make(row.kind, disk);
    desktop.willChooseFile(folder.path(row.chosen));
    dialog->Load();
    answer(row.kind, row.kind.password);

    // The dialog's text as it always was, then the reason on a line of its own; before it only
    // the question whether to replace the older file, where there is one.
    std::vector<Message> told = desktop.messages();
    // The question is known only by its closing question mark, so a failure text that ended in one
    // would be dropped here too.
    std::erase_if(told, [](const Message& message) { return message.text.ends_with("?"); });
    // A single matcher inside ElementsAre also demands that exactly one message is left.
    EXPECT_THAT(told, ElementsAre(AllOf(
                          Field(&Message::text, StartsWith(row.kind.failureText + "\n")),
                          Field(&Message::text, HasSubstr(row.reasonSays)),
                          Field(&Message::style, 16), Field(&Message::title, "Protection Error"))));
    EXPECT_EQ(contents(folder), before);  // no partial file, an older one untouched even when
                                          // the user said to replace it
    const std::string shown = told.empty() ? "" : told.front().text;
    // The pointer has to be back to normal before the message appears, and the dialog goes only
    // after it. The text falls back to an empty one because the expectation above does not stop
    // the test, and front() of an empty vector is undefined.
    EXPECT_TRUE(fake::inOrder(desktop.journal(), {"pointer " + row.kind.form + " default",
                                                  "message " + shown, "unload " + row.kind.form}));
    EXPECT_FALSE(dialog->loaded());
    EXPECT_TRUE(document->enabled());
    EXPECT_EQ(lastStatus(), (fake::StatusText{"Press F1 to get Help", true}));
}

// The disk-full rows put this under the output name, so the comparison of contents shows that it
// outlives a Yes.
const std::string kOlder = "an older file of that name\r\n";

void protectedLetterOnly(fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
    protectLetter(desktop, folder, kUnprotectDialog.password);
    // What is left is letter.kst alone. With letter.txt still there, its name would be taken
    // before a row decides whether it should be.
    std::filesystem::remove(folder.path("letter.txt"));
}

void encryptedLetter(fake::FakePlatform&, const test_support::TempFolder& folder) {
    encryptLetter(folder, kDecryptDialog.password);
}

// The encrypted letter without its last bytes, or with one byte of its text changed.
void encryptedLetterCutShort(fake::FakePlatform&, const test_support::TempFolder& folder) {
    encryptLetter(folder, kDecryptDialog.password);
    const std::string whole = folder.read("letter.txt.age");
    // An age payload ends in a 16-byte tag, so taking five bytes off leaves the last chunk
    // incomplete.
    folder.write("letter.txt.age", whole.substr(0, whole.size() - 5));
}
void encryptedLetterDamaged(fake::FakePlatform&, const test_support::TempFolder& folder) {
    encryptLetter(folder, kDecryptDialog.password);
    std::string bytes = folder.read("letter.txt.age");
    // Twenty bytes from the end is four bytes before the 16-byte tag, hence in the encrypted text.
    // The length stays the same, so the reason expected is damage and not a cut.
    bytes[bytes.size() - 20] ^= 1;
    folder.write("letter.txt.age", bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogs, FailingWork, testing::Values(
    FailureCase{"ProtectAFileNameWithoutADot", kProtectDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    // There is no dot to put another ending after, and the reason has to name the
                    // file.
                    folder.write("readme", kLetter);
                },
                "readme", std::nullopt, "readme"},
    FailureCase{"ProtectOnADiskThatFillsUp", kProtectDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    folder.write("letter.txt", kLetter);
                    // The older file brings up the replace question. With Yes queued below, the
                    // command goes on to write and stops at byte 10.
                    folder.write("letter.kst", kOlder);
                    desktop.willAnswer(platform::Answer::Yes);  // replace it
                },
                "letter.txt", 10, "No space left"},
    FailureCase{"ProtectAFileThatWouldBeReplacedByItsOwnProtection", kProtectDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    // The output would have the name of the input, so going on would destroy the
                    // only copy.
                    folder.write("notes.kst", kLetter);
                },
                "notes.kst", std::nullopt, "notes.kst"},
    FailureCase{"UnprotectAOneLineFile", kUnprotectDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    // A protected file begins with a password line and a scheme line, so one line
                    // is too few.
                    folder.write("one.kst", "ABC\r\n");
                },
                "one.kst", std::nullopt, "one.kst"},
    FailureCase{"UnprotectOnADiskThatFillsUp", kUnprotectDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    protectedLetterOnly(desktop, folder);
                    // This must follow the helper, which removes letter.txt; the other way round
                    // there would be no older file to protect.
                    folder.write("letter.txt", kOlder);
                    desktop.willAnswer(platform::Answer::Yes);
                },
                "letter.kst", 10, "No space left"},
    FailureCase{"UnprotectAFileNameWithoutADot", kUnprotectDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    protectedLetterOnly(desktop, folder);
                    // The content stays a valid protected letter, so only the name can cause the
                    // failure.
                    std::filesystem::rename(folder.path("letter.kst"), folder.path("letter"));
                },
                "letter", std::nullopt, "letter"},
    FailureCase{"UnprotectAFileThatWouldBeReplacedByItsOwnText", kUnprotectDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    protectedLetterOnly(desktop, folder);
                    // The name is free because the helper removed the plain letter. Unprotecting
                    // would now write over its own input.
                    std::filesystem::rename(folder.path("letter.kst"), folder.path("letter.txt"));
                },
                "letter.txt", std::nullopt, "letter.txt"},
    FailureCase{"EncryptOnADiskThatFillsUp", kEncryptDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    folder.write("letter.txt", kLetter);
                    folder.write("letter.txt.age", kOlder);
                    desktop.willAnswer(platform::Answer::Yes);
                },
                "letter.txt", 10, "No space left"},
    FailureCase{"DecryptADamagedFile", kDecryptDialog, encryptedLetterDamaged,
                "letter.txt.age", std::nullopt, "damaged"},
    FailureCase{"DecryptAFileCutShort", kDecryptDialog, encryptedLetterCutShort,
                "letter.txt.age", std::nullopt, "cut short"},
    FailureCase{"DecryptATextFileNamedAsEncrypted", kDecryptDialog,
                [](fake::FakePlatform&, const test_support::TempFolder& folder) {
                    // The name has the right ending, so the refusal has to come from the content.
                    folder.write("notes.age", kLetter);
                },
                "notes.age", std::nullopt, "not an age file"},
    FailureCase{"DecryptAFileNameWithoutAge", kDecryptDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    encryptedLetter(desktop, folder);
                    // Here the content is good and the ending is wrong, the reverse of the row
                    // above.
                    std::filesystem::rename(folder.path("letter.txt.age"),
                                            folder.path("letter.enc"));
                },
                "letter.enc", std::nullopt, "letter.enc"},
    FailureCase{"DecryptOnADiskThatFillsUp", kDecryptDialog,
                [](fake::FakePlatform& desktop, const test_support::TempFolder& folder) {
                    encryptedLetter(desktop, folder);
                    folder.write("letter.txt", kOlder);
                    desktop.willAnswer(platform::Answer::Yes);
                },
                "letter.txt.age", 10, "No space left"}),
    [](const auto& info) { return info.param.story; });
// clang-format on

}  // namespace
}  // namespace kestrelle::dialogs_test
