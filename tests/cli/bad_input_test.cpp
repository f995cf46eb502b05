// SPDX-License-Identifier: MIT

#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include "cli_fixture.h"
#include "support/permissions_bind_root.h"

namespace kestrelle::cli_test {
namespace {

namespace fs = std::filesystem;

// Checks how kestrelle-cli turns down files it cannot work on. Each table row prepares the work
// folder, runs protect or unprotect there by bare file name, and expects exit status 1, a first
// line with the reason, the general failure text after it and no regular file under the output
// name. The single tests after the table cover input that must keep its bytes, permissions that
// bar reading or writing, and random bytes given to unprotect, where an ordinary exit with 1 or 2
// is enough.
struct BadInput {
    const char* name;
    const char* command;
    const char* file;
    // Runs before the command does; the rows about absent files pass a function that leaves the
    // folder empty.
    std::function<void(const fs::path& work)> setUp;
    const char* output;  // the file that must not appear
};
void PrintTo(const BadInput& row, std::ostream* out) {
    *out << row.name;
}

using CliBadInputTest = CliTableTest<BadInput>;

// Any command other than "protect" gets the unprotect text, so a row with a third command needs a
// case here.
const std::string& failureText(const std::string& command) {
    return command == "protect" ? protectFailure : unprotectFailure;
}

TEST_P(CliBadInputTest, FailsWithTheReason) {
    GetParam().setUp(work());

    // Inside its own initializer the name run already means the variable, so the method has to be
    // reached through this.
    const CliRun run = this->run({GetParam().command, "--password-stdin", GetParam().file}, "pw\n");
    EXPECT_EQ(run.exitStatus, 1);
    const ProgramLine line = splitProgramLine(run.err);
    // The reason names the file it is about: the chosen one, or the one that was to be written.
    const bool namesAFile = line.what.find(GetParam().file) != std::string::npos ||
                            line.what.find(GetParam().output) != std::string::npos;
    EXPECT_TRUE(namesAFile) << run.err;
    // The name is followed by ": " and then the reason, hence the two extra characters: for
    // "absent.txt" the line must be longer than 10 + 2 = 12.
    EXPECT_GT(line.what.size(), std::string_view(GetParam().file).size() + 2) << "no reason given";
    EXPECT_TRUE(line.rest.starts_with(failureText(GetParam().command))) << run.err;
    EXPECT_EQ(run.out, "");
    // Asks for a regular file, not for mere existence, because one row puts a folder under the
    // output name and that folder stays.
    EXPECT_FALSE(fs::is_regular_file(work() / GetParam().output));
}

void nothing(const fs::path&) {}

std::string binaryBytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 generator(2026);
    // Drawn as int, since the standard does not allow char types for this distribution.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    while (bytes.size() < size) {
        const int value = byte(generator);
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CliBadInputTest,
    ::testing::Values(
        BadInput{"MissingTextFile", "protect", "absent.txt", nothing, "absent.kst"},
        BadInput{"MissingProtectedFile", "unprotect", "absent.kst", nothing, "absent.txt"},
        BadInput{"Folder", "protect", "folder.txt",
                 [](const fs::path& work) { fs::create_directory(work / "folder.txt"); },
                 "folder.kst"},
        BadInput{"EmptyProtectedFile", "unprotect", "empty.kst",
                 [](const fs::path& work) { writeFile(work / "empty.kst", ""); }, "empty.txt"},
        BadInput{"OneLineProtectedFile", "unprotect", "one.kst",
                 [](const fs::path& work) { writeFile(work / "one.kst", "QWERTY\r\n"); },
                 "one.txt"},
        BadInput{"NameWithoutDot", "protect", "readme",
                 [](const fs::path& work) { writeFile(work / "readme", "text\r\n"); },
                 "readme.kst"},
        BadInput{"BinaryFile", "protect", "image.txt",
                 [](const fs::path& work) { writeFile(work / "image.txt", binaryBytes(65536)); },
                 "image.kst"},
        BadInput{"OutputNameTakenByAFolder", "protect", "notes.txt",
                 [](const fs::path& work) {
                     writeFile(work / "notes.txt", "text\r\n");
                     fs::create_directory(work / "notes.kst");
                 },
                 "notes.kst"}),
    RowName{});

TEST_F(CliTest, ProtectedFileChosenForProtectingIsLeftAlone) {
    writeFile(work() / "notes.kst", "line\r\n");
    const CliRun run = this->run({"protect", "--password-stdin", "notes.kst"}, "pw\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(splitProgramLine(run.err).rest.starts_with(protectFailure)) << run.err;
    EXPECT_EQ(readFile(work() / "notes.kst"), "line\r\n");
}

TEST_F(CliTest, TextFileChosenForUnprotectingIsLeftAlone) {
    writeFile(work() / "notes.text", "line\r\n");
    ASSERT_EQ(protect(work() / "notes.text", "pw\n").exitStatus, 0);
    // protect has replaced the ending, turning notes.text into notes.kst. The rename puts genuine
    // protected bytes under a .txt name, so it is the name that unprotect has to refuse.
    fs::rename(work() / "notes.kst", work() / "notes.txt");
    const std::string protectedBytes = readFile(work() / "notes.txt");

    const CliRun run = this->run({"unprotect", "--password-stdin", "notes.txt"}, "pw\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(splitProgramLine(run.err).rest.starts_with(unprotectFailure)) << run.err;
    EXPECT_EQ(readFile(work() / "notes.txt"), protectedBytes);
}

TEST_F(CliTest, UnreadableAndUnwritableFail) {
    // Root passes over permission bits, so the refusals below can be expected only while the bits
    // bind. The object stays in scope for the whole test to cover each run.
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    writeFile(work() / "secret.txt", "text\r\n");
    fs::permissions(work() / "secret.txt", fs::perms::none);
    EXPECT_EQ(protect(work() / "secret.txt", "pw\n").exitStatus, 1);

    fs::create_directory(work() / "locked");
    writeFile(work() / "locked" / "note.txt", "text\r\n");
    // Read and search permission let the program open note.txt but not create a file beside it, so
    // the failure comes from writing.
    fs::permissions(work() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const CliRun run = protect(work() / "locked" / "note.txt", "pw\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(splitProgramLine(run.err).rest.starts_with(protectFailure)) << run.err;
    // Entries cannot be removed from a folder without write permission on it, so it is given back
    // before the test ends.
    fs::permissions(work() / "locked", fs::perms::owner_all);
    // Counts the entries: 1 is note.txt alone, and a half-written output would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(work() / "locked"), {}), 1)
        << "left something beside note.txt";
}

TEST_F(CliTest, BinaryFileTakenForProtectedIsRefusedWithoutCrashing) {
    writeFile(work() / "image.kst", binaryBytes(65536));
    const CliRun run = unprotect(work() / "image.kst", "pw\n");
    // A run ended by a signal has exited false and status -1, so both checks would catch a crash.
    EXPECT_TRUE(run.exited);
    EXPECT_TRUE(run.exitStatus == 1 || run.exitStatus == 2) << run.exitStatus;
}

}  // namespace
}  // namespace kestrelle::cli_test
