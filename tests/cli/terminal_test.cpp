// SPDX-License-Identifier: MIT
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <string>

#include "cli_fixture.h"
#include "support/core_dump_state.h"
#include "support/terminal_session.h"

namespace kestrelle::cli_test {
namespace {

using test_support::pseudoTerminalsAvailable;
using test_support::TerminalSession;

// Runs kestrelle-cli on a pseudo-terminal and checks what a user at the keyboard would see:
// prompts, echo, progress, and what is left behind after a signal. A test starts a
// TerminalSession, waits for a prompt or progress text, and only then types or sends a signal, so
// that the program is known to have reached that point. After waitForEnd the wait status is
// decoded, with WIFEXITED or WIFSIGNALED asserted before the exit code or signal is read. The
// folder's file names then show whether partial output remains.
class CliTerminalTest : public CliTest {
protected:
    // A skip in SetUp also keeps the test body from running, so no session is started without a
    // pseudo-terminal.
    void SetUp() override {
        if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
    }
};

TEST_F(CliTerminalTest, PasswordTypedOnTheTerminalIsNotShown) {
    writeFile(work() / "note.txt", "text\r\n");
    TerminalSession session(cliPath(), {"protect", "note.txt"}, work());
    session.waitFor("Enter a Password: ");
    // Echo has to be off by the time the prompt is visible, or the first keys of a quick typist
    // would show.
    EXPECT_FALSE(session.echoIsOn());
    session.type("Secret\n");

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string shown = session.shown();
    EXPECT_EQ(shown.find("Secret"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Protection Complete!"), std::string::npos) << shown;
    EXPECT_TRUE(session.echoIsOn());

    std::filesystem::remove(work() / "note.txt");
    // Opening the file with the same password on standard input proves that the terminal delivered
    // exactly "Secret", without its line end.
    EXPECT_EQ(unprotect(work() / "note.kst", "Secret\n").exitStatus, 0);
}

TEST_F(CliTerminalTest, CtrlCAtThePromptGivesTheEchoBack) {
    writeFile(work() / "note.txt", "text\r\n");
    TerminalSession session(cliPath(), {"protect", "note.txt"}, work());
    session.waitFor("Enter a Password: ");
    ASSERT_FALSE(session.echoIsOn());
    // Byte 3 is Ctrl+C, which the terminal turns into SIGINT. The run must then die by that signal
    // rather than exit with a code, so that a calling shell can tell it was interrupted.
    session.type("Sec\x03");

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(session.echoIsOn());
}

// Ctrl+Z stopped the run with echo still off for the shell, and fg then went on reading the
// password without it being turned off again by the run itself.
TEST_F(CliTerminalTest, CtrlZAtThePromptGivesTheEchoBackAndFgTakesItAwayAgain) {
    writeFile(work() / "note.txt", "text\r\n");
    TerminalSession session(cliPath(), {"protect", "note.txt"}, work());
    session.waitFor("Enter a Password: ");
    ASSERT_FALSE(session.echoIsOn());
    // Byte 0x1a is Ctrl+Z, which makes the terminal send SIGTSTP and stops the run with half a
    // password typed.
    session.type("Sec\x1a");

    ASSERT_TRUE(session.waitForStop());
    EXPECT_TRUE(session.echoIsOn()) << "the shell gets a terminal without echo";
    session.resume();
    // Typing before echo is off again would make the terminal itself show the password and fail
    // the check on the shown text.
    EXPECT_TRUE(session.waitForEcho(false)) << "the password would show";
    session.type("Secret\n");  // what was typed before the stop is gone

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string shown = session.shown();
    EXPECT_EQ(shown.find("Secret"), std::string::npos) << shown;
    EXPECT_TRUE(session.echoIsOn());
    std::filesystem::remove(work() / "note.txt");
    // This would fail if the first three letters had survived the stop, because the password would
    // then be "SecSecret".
    EXPECT_EQ(unprotect(work() / "note.kst", "Secret\n").exitStatus, 0);
}

// Only after the password had been typed did the run find that it could not name its output.
TEST_F(CliTerminalTest, FileNameWithoutADotIsReportedBeforeThePasswordIsAsked) {
    writeFile(work() / "readme", "text\r\n");
    TerminalSession session(cliPath(), {"protect", "readme"}, work());

    // Nothing is typed: the run has to end by itself, with status 1 instead of the 2 used for
    // passwords.
    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string shown = session.shown();
    EXPECT_EQ(shown.find("Enter a Password"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"readme\" has no \".\""), std::string::npos) << shown;
    EXPECT_EQ(workNames(), std::vector<std::string>{"readme"});
}

// Appends whole lines of 46 bytes until 6 MiB is reached, so the text ends in CR LF and overshoots
// by less than a line: 136,771 lines make 6,291,466 bytes.
std::string largeText() {
    std::string text;
    while (text.size() < 6 * 1024 * 1024)
        text += "The quick brown fox jumps over the lazy dog.\r\n";
    return text;
}

TEST_F(CliTerminalTest, LargeFileShowsProgressOnTheTerminalAndClearsIt) {
    writeFile(work() / "large.txt", largeText());
    TerminalSession session(cliPath(), {"protect", "large.txt"}, work());
    session.waitFor("Enter a Password: ");
    session.type("pw\n");

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string shown = session.shown();
    const std::size_t bar = shown.find("Progress Indicator [");
    // Carriage return plus the escape sequence that erases to the end of the line. Searching from
    // the end finds the last clearing, so no progress bar can be left beside the completion
    // message.
    const std::size_t cleared = shown.rfind("\r\x1b[K");
    const std::size_t complete = shown.find("Protection Complete!");
    ASSERT_NE(bar, std::string::npos) << shown;
    ASSERT_NE(cleared, std::string::npos) << shown;
    EXPECT_LT(bar, cleared);
    EXPECT_LT(cleared, complete);
}

TEST_F(CliTerminalTest, EncryptAsksThePassphraseTwiceAndDecryptOnceNeitherShown) {
    writeFile(work() / "note.txt", "text\r\n");
    {
        // The inner block ends the encrypting session before the decrypting one starts.
        TerminalSession session(cliPath(), {"encrypt", "note.txt"}, work());
        session.waitFor("Enter a Passphrase: ");
        EXPECT_FALSE(session.echoIsOn());
        session.type("Correct horse\n");
        session.waitFor("Enter the Passphrase again: ");
        EXPECT_FALSE(session.echoIsOn());
        session.type("Correct horse\n");
        const int status = session.waitForEnd();
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string shown = session.shown();
        // Both entries begin with this word, so one search covers the first prompt and the second.
        EXPECT_EQ(shown.find("Correct"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Encryption Complete!"), std::string::npos) << shown;
        EXPECT_TRUE(session.echoIsOn());
    }
    std::filesystem::remove(work() / "note.txt");
    TerminalSession session(cliPath(), {"decrypt", "note.txt.age"}, work());
    session.waitFor("Enter a Passphrase: ");
    session.type("Correct horse\n");
    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << session.shown();
    EXPECT_EQ(session.shown().find("again"), std::string::npos) << "asked twice to decrypt";
    EXPECT_EQ(readFile(work() / "note.txt"), "text\r\n");
}

TEST_F(CliTerminalTest, EncryptWithTwoDifferentPassphrasesWritesNothing) {
    writeFile(work() / "note.txt", "text\r\n");
    TerminalSession session(cliPath(), {"encrypt", "note.txt"}, work());
    session.waitFor("Enter a Passphrase: ");
    session.type("Correct horse\n");
    session.waitFor("Enter the Passphrase again: ");
    // One letter short of the first entry, so the two differ only slightly.
    session.type("Correct hose\n");

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string shown = session.shown();
    EXPECT_NE(shown.find("The two Passphrases are not the same."), std::string::npos) << shown;
    EXPECT_EQ(workNames(), std::vector<std::string>{"note.txt"});
}

// While the key is derived, the encrypted file is open beside its name, unnamed or hidden.
TEST_F(CliTerminalTest, SignalWhileEncryptingLeavesNothingAndEndsByTheSignal) {
    writeFile(work() / "note.txt", "text\r\n");
    TerminalSession session(cliPath(), {"encrypt", "note.txt"}, work());
    session.waitFor("Enter a Passphrase: ");
    session.type("pw\n");
    session.waitFor("Enter the Passphrase again: ");
    session.type("pw\n");
    // Waiting for the end of this warning puts the signal after both passphrases have been read,
    // not at a prompt.
    session.waitFor("which makes the file easier to break into.");
    session.sendSignal(SIGTERM);

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << session.shown();
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(workNames(), std::vector<std::string>{"note.txt"});
}

// The typed passphrase and the decrypted text stay out of a core file, even where core files are
// allowed: SIGQUIT still removes the partial output, and ends the run without a core.
TEST_F(CliTerminalTest, SigquitWhileDecryptingWritesNoCoreFile) {
    // Kept alive to the end of the test, so it covers the session started below. Where cores are
    // impossible the test skips, since finding no core would prove nothing.
    const test_support::CoreDumpsAllowed allowed;
    if (!allowed.possible()) GTEST_SKIP() << "core files are not allowed here at all";
    // Four doublings take the 6 MiB text to about 96 MiB, the first size past 64 MiB, which leaves
    // time to send the signal during decryption.
    std::string text = largeText();
    while (text.size() < 64 * 1024 * 1024) text += text;
    writeFile(work() / "large.txt", text);
    ASSERT_EQ(run({"encrypt", "--password-stdin", "large.txt"}, "open sesame, please\n").exitStatus,
              0);
    // Removed so that any text file found at the end, whole or partial, must come from the
    // interrupted run.
    std::filesystem::remove(work() / "large.txt");
    TerminalSession session(cliPath(), {"decrypt", "large.txt.age"}, work());
    session.waitFor("Enter a Passphrase: ");
    session.type("open sesame, please\n");
    session.waitFor("Progress Indicator [");
    session.sendSignal(SIGQUIT);

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << session.shown();
    EXPECT_EQ(WTERMSIG(status), SIGQUIT);
    // WCOREDUMP has a meaning only for a run ended by a signal, which is asserted above.
    EXPECT_FALSE(WCOREDUMP(status));
    EXPECT_EQ(workNames(), std::vector<std::string>{"large.txt.age"});
}

// The parameter is the signal number itself. The terminal check is repeated because this class
// derives from the table fixture and not from CliTerminalTest.
class CliSignalledTest : public CliTableTest<int> {
protected:
    void SetUp() override {
        if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
    }
};

// An interrupted run left its partial output behind, hidden under a temporary name.
TEST_P(CliSignalledTest, WhileWritingLeavesNoPartialFileAndEndsByTheSignal) {
    const int signal = GetParam();
    std::string text = largeText();
    // Long enough to be caught at work even on a machine busy with other builds.
    while (text.size() < 64 * 1024 * 1024) text += text;
    writeFile(work() / "large.txt", text);
    TerminalSession session(cliPath(), {"protect", "large.txt"}, work());
    session.waitFor("Enter a Password: ");
    session.type("pw\n");
    // The progress bar shows that protecting is under way, so the signal arrives during the work
    // and not at the prompt.
    session.waitFor("Progress Indicator [");
    session.sendSignal(signal);

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status)) << session.shown();
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(workNames(), std::vector<std::string>{"large.txt"});
}

// A plain int has no name member to label the row, so the suffix comes from sigabbrev_np, a GNU
// extension that gives "INT" for SIGINT.
INSTANTIATE_TEST_SUITE_P(Signals, CliSignalledTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace kestrelle::cli_test
