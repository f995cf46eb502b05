// SPDX-License-Identifier: MIT
#include <ostream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace kestrelle::cli_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWrittenByHand = "written by hand since\r\n";
struct Command {
    const char* name;
    const char* command;
    const char* chosen;
    const char* output;
    const char* password = "a long passphrase\n";
};
void PrintTo(const Command& row, std::ostream* out) {
    *out << row.name;
}

using CliExistingOutputTest = CliTableTest<Command>;

// The chosen file of the row, made by the command that writes it.
void prepare(const CliFolder& folder, const Command& row) {
    writeFile(folder.work() / "letter.txt", "Dear Ann,\r\n");
    if (std::string(row.command) == "unprotect") {
        ASSERT_EQ(folder.protect(folder.work() / "letter.txt", row.password).exitStatus, 0);
    } else if (std::string(row.command) == "decrypt") {
        ASSERT_EQ(folder.encrypt(folder.work() / "letter.txt", row.password).exitStatus, 0);
    }
}

TEST_P(CliExistingOutputTest, IsRefusedBeforeThePasswordUnlessForceIsGiven) {
    const Command& row = GetParam();
    prepare(*this, row);
    writeFile(work() / row.output, kWrittenByHand);

    const CliRun refused = run({row.command, "--password-stdin", row.chosen}, row.password);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.err, "kestrelle-cli: " + std::string(row.output) +
                               ": File exists; use -f to replace it\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(readFile(work() / row.output), kWrittenByHand);

    for (const char* force : {"-f", "--force"}) {
        writeFile(work() / row.output, kWrittenByHand);
        const CliRun replaced =
            run({row.command, force, "--password-stdin", row.chosen}, row.password);
        EXPECT_EQ(replaced.exitStatus, 0) << force << ": " << replaced.err;
        EXPECT_NE(readFile(work() / row.output), kWrittenByHand) << force;
    }
}

// A link at the output's name, even to nothing, is a file there: its target is not made.
TEST_P(CliExistingOutputTest, ALinkThereIsRefusedToo) {
    const Command& row = GetParam();
    prepare(*this, row);
    fs::remove(work() / row.output);
    fs::create_symlink(work() / "elsewhere", work() / row.output);

    const CliRun refused = run({row.command, "--password-stdin", row.chosen}, row.password);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_FALSE(fs::exists(work() / "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliExistingOutputTest,
    ::testing::Values(Command{"Protect", "protect", "letter.txt", "letter.kst", "pw\n"},
                      Command{"Unprotect", "unprotect", "letter.kst", "letter.txt", "pw\n"},
                      Command{"Encrypt", "encrypt", "letter.txt", "letter.txt.age"},
                      Command{"Decrypt", "decrypt", "letter.txt.age", "letter.txt"}),
    RowName{});

TEST_F(CliTest, ForceIsNotForKeygen) {
    const CliRun run = this->run({"keygen", "-f", "-o", "key.txt"});
    EXPECT_EQ(run.exitStatus, 64);
    EXPECT_FALSE(fs::exists(work() / "key.txt"));
}

}  // namespace
}  // namespace kestrelle::cli_test
