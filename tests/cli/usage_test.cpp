// SPDX-License-Identifier: MIT
#include <ostream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace kestrelle::cli_test {
namespace {

// Checks how kestrelle-cli reads its command line: which argument lists are usage errors, and what
// help, version and "--" do. Usage errors end with status 64 and write to standard error, while
// requested help goes to standard output with status 0. The table rows share one test body, and
// the remaining tests run the program directly with their own words.
struct WrongUsage {
    const char* name;
    std::vector<std::string> words;
};
void PrintTo(const WrongUsage& row, std::ostream* out) {
    *out << row.name;
}

using CliWrongUsageTest = CliTableTest<WrongUsage>;

TEST_P(CliWrongUsageTest, ExitsWithUsageText) {
    // A readable file and a password on standard input are both provided, so only the arguments
    // can be the reason for the refusal.
    writeFile(work() / "note.txt", "text\r\n");
    const CliRun run = this->run(GetParam().words, "pw\n");
    EXPECT_EQ(run.exitStatus, 64);
    EXPECT_NE(run.err.find("Usage: kestrelle-cli protect [-f] [--password-stdin] FILE"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(work() / "note.kst"));
}

// A password is never taken from the arguments, neither as a word of its own nor after "=".
// Commands are case-sensitive, and a file name starting with a dash is read as an option.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliWrongUsageTest,
    ::testing::Values(
        WrongUsage{"Nothing", {}}, WrongUsage{"UnknownCommand", {"shred", "note.txt"}},
        WrongUsage{"CommandWithoutFile", {"protect", "--password-stdin"}},
        WrongUsage{"TwoFiles", {"unprotect", "--password-stdin", "note.txt", "note.txt"}},
        WrongUsage{"PasswordOnTheCommandLine", {"protect", "--password", "pw", "note.txt"}},
        WrongUsage{"PasswordOptionWithValue", {"protect", "--password-stdin=pw", "note.txt"}},
        WrongUsage{"HelpWithMore", {"--help", "protect"}},
        WrongUsage{"VersionWithMore", {"--version", "protect"}},
        WrongUsage{"FileNamedLikeAnOption", {"protect", "--password-stdin", "-note.txt"}},
        WrongUsage{"CommandInCapitals", {"PROTECT", "--password-stdin", "note.txt"}}),
    RowName{});

// The usage error repeated the whole word, and with it a password given on the command line.
TEST_F(CliTest, UnknownOptionIsNamedWithoutItsValue) {
    writeFile(work() / "note.txt", "text\r\n");
    // A long option is named up to its "=", and a short one by its first letter, so "-pSecret" is
    // reported as "-p". The last row puts the option before the command.
    const struct {
        std::vector<std::string> words;
        std::string named;
    } rows[] = {
        {{"protect", "--password=Secret", "note.txt"}, "unknown option \"--password\""},
        {{"protect", "--password-stdin=Secret", "note.txt"}, "unknown option \"--password-stdin\""},
        {{"unprotect", "-pSecret", "note.kst"}, "unknown option \"-p\""},
        {{"--password=Secret", "protect", "note.txt"}, "unknown option \"--password\""},
    };
    for (const auto& row : rows) {
        const CliRun run = this->run(row.words);
        EXPECT_EQ(run.exitStatus, 64);
        EXPECT_NE(run.err.find(row.named), std::string::npos) << run.err;
        // Searches all of standard error, so the value may not turn up in the usage text either.
        EXPECT_EQ(run.err.find("Secret"), std::string::npos) << run.err;
    }
}

TEST_F(CliTest, HelpPrintsUsageAndSucceeds) {
    // Only the first element spells out its type; the list's element type is deduced from it, as
    // bare braces cannot supply one.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--help"}, {"-h"}, {"unprotect", "--help"}}) {
        const CliRun run = this->run(words);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_TRUE(run.out.starts_with("Usage: kestrelle-cli protect")) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CliTest, VersionNamesTheProgramAndItsVersion) {
    const CliRun run = this->run({"--version"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, std::string("kestrelle-cli ") + KESTRELLE_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, FileNamedLikeAnOptionIsTakenAfterDoubleDash) {
    writeFile(work() / "-note.txt", "text\r\n");
    // After "--" the dash no longer marks an option. The printed output name is relative because
    // the file was given that way.
    const CliRun run = this->run({"protect", "--password-stdin", "--", "-note.txt"}, "pw\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Protection Complete!\n-note.kst\n");
}

TEST_F(CliTest, WithoutTerminalOrPasswordStdinAsksForPasswordStdin) {
    writeFile(work() / "note.txt", "text\r\n");
    // The password is waiting on standard input, yet without the option it is not accepted from
    // there; the message must name the option to use.
    const CliRun run = this->run({"protect", "note.txt"}, "pw\n");
    EXPECT_EQ(run.exitStatus, 64);
    EXPECT_NE(run.err.find("--password-stdin"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(work() / "note.kst"));
}

}  // namespace
}  // namespace kestrelle::cli_test
