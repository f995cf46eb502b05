// SPDX-License-Identifier: MIT
// Keys of age plugins on the command line, with the tests' own plugin on the search path: a
// file encrypted for its recipient opens with its identity, the PIN, the confirmation and the
// touch asked and shown on the terminal; files exchanged with Debian's age (1.1.1), which runs
// the same plugin, both ways; a plugin that is not installed said so, and nothing written.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_fixture.h"
#include "support/terminal_session.h"

namespace kestrelle::cli_test {
namespace {

using test_support::pseudoTerminalsAvailable;
using test_support::TerminalSession;

const std::string kAge = KESTRELLE_AGE_PROGRAM;
const std::string kPluginFolder = KESTRELLE_TEST_PLUGIN_FOLDER;
const std::string kSearchPath = "PATH=" + kPluginFolder + ":/usr/bin:/bin";
constexpr const char* kText = "The spare key is under the third stone.\n";

bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

class CliPluginTest : public CliTest {
protected:
    void SetUp() override {
        if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
        const std::string line = "'" + kPluginFolder + "/age-plugin-kestrelletest' --generate >'" +
                                 (work() / "key.txt").string() + "'";
        ASSERT_EQ(std::system(line.c_str()), 0);
        const std::string key = readFile(work() / "key.txt");
        recipient_ = key.substr(key.find("age1"), key.find('\n') - key.find("age1"));
        writeFile(work() / "note.txt", kText);
    }

    // The program run on a terminal of its own with the plugin on its search path.
    TerminalSession onTerminal(const std::string& program, std::vector<std::string> words) {
        words.insert(words.begin(), {kSearchPath, program});
        return TerminalSession("/usr/bin/env", words, work());
    }

    // Types the plugin's PIN and chooses Open, as each tool asks them.
    static void answerThePlugin(TerminalSession& session, const std::string& open) {
        session.waitFor("(3 tries left)");
        session.type("2468\n");
        session.waitFor("Skip");
        session.type(open);
    }

    std::string recipient_;
};

TEST_F(CliPluginTest, ItsKeyEncryptsAndOpensAskingOnTheTerminal) {
    {
        TerminalSession encrypt = onTerminal(cliPath(), {"encrypt", "-r", recipient_, "note.txt"});
        ASSERT_TRUE(exitedWith(encrypt.waitForEnd(), 0)) << encrypt.shown();
    }
    std::filesystem::remove(work() / "note.txt");
    TerminalSession decrypt = onTerminal(cliPath(), {"decrypt", "-i", "key.txt", "note.txt.age"});
    decrypt.waitFor("Enter the PIN of the Kestrelle test key (3 tries left)");
    decrypt.type("1357\n");
    decrypt.waitFor("(2 tries left)");
    decrypt.type("2468\n");
    decrypt.waitFor("Open the file with the Kestrelle test key? [1] Open, [2] Skip: ");
    decrypt.type("1\n");
    ASSERT_TRUE(exitedWith(decrypt.waitForEnd(), 0)) << decrypt.shown();
    const std::string shown = decrypt.shown();
    EXPECT_NE(shown.find("age-plugin-kestrelletest: Touch your Kestrelle test key"),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("2468"), std::string::npos) << "the PIN was shown as it was typed";
    EXPECT_EQ(readFile(work() / "note.txt"), kText);
}

TEST_F(CliPluginTest, FilesForItsKeyGoBothWaysWithAge) {
    ASSERT_FALSE(kAge.empty()) << "age is missing: install Debian's age package (make.sh does)";
    {
        TerminalSession age = onTerminal(kAge, {"-r", recipient_, "-o", "theirs.age", "note.txt"});
        ASSERT_TRUE(exitedWith(age.waitForEnd(), 0)) << age.shown();
        TerminalSession ours = onTerminal(cliPath(), {"decrypt", "-i", "key.txt", "theirs.age"});
        answerThePlugin(ours, "1\n");
        ASSERT_TRUE(exitedWith(ours.waitForEnd(), 0)) << ours.shown();
        EXPECT_EQ(readFile(work() / "theirs"), kText);
    }
    {
        TerminalSession ours =
            onTerminal(cliPath(), {"encrypt", "-a", "-r", recipient_, "note.txt"});
        ASSERT_TRUE(exitedWith(ours.waitForEnd(), 0)) << ours.shown();
        TerminalSession age =
            onTerminal(kAge, {"-d", "-i", "key.txt", "-o", "back.txt", "note.txt.age"});
        answerThePlugin(age, "1");
        ASSERT_TRUE(exitedWith(age.waitForEnd(), 0)) << age.shown();
        EXPECT_EQ(readFile(work() / "back.txt"), kText);
    }
}

TEST_F(CliPluginTest, APluginNotInstalledIsSaidSoAndNothingIsWritten) {
    const CliRun refused =
        run({"encrypt", "-r",
             "age1nothere1qyqszqgpqyqszqgpqyqszqgpqyqszqgpqyqszqgpqyqszqgpqyqsj0g4qu", "note.txt"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(
        refused.err.find("kestrelle-cli: age-plugin-nothere is not installed (looked for in "),
        std::string::npos)
        << refused.err;
    EXPECT_EQ(workNames(), (std::vector<std::string>{"key.txt", "note.txt"}));
}

}  // namespace
}  // namespace kestrelle::cli_test
