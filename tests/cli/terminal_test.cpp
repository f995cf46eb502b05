#include <sys/wait.h>

#include <csignal>
#include <string>

#include "cli_fixture.h"
#include "terminal_session.h"

namespace kestrelle::cli_test {
namespace {

class CliTerminalTest : public CliTest {
protected:
    void SetUp() override {
        if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
    }
};

TEST_F(CliTerminalTest, PasswordTypedOnTheTerminalIsNotShown) {
    writeFile(work() / "note.txt", "text\r\n");
    TerminalSession session({"protect", "note.txt"}, work());
    session.waitFor("Enter a Password: ");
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
    EXPECT_EQ(unprotect(work() / "note.kst", "Secret\n").exitStatus, 0);
}

TEST_F(CliTerminalTest, CtrlCAtThePromptGivesTheEchoBack) {
    writeFile(work() / "note.txt", "text\r\n");
    TerminalSession session({"unprotect", "note.txt"}, work());
    session.waitFor("Enter a Password: ");
    ASSERT_FALSE(session.echoIsOn());
    session.type("Sec\x03");

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_TRUE(session.echoIsOn());
}

TEST_F(CliTerminalTest, LargeFileShowsProgressOnTheTerminalAndClearsIt) {
    std::string text;
    while (text.size() < 6 * 1024 * 1024)
        text += "The quick brown fox jumps over the lazy dog.\r\n";
    writeFile(work() / "large.txt", text);
    TerminalSession session({"protect", "large.txt"}, work());
    session.waitFor("Enter a Password: ");
    session.type("pw\n");

    const int status = session.waitForEnd();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string shown = session.shown();
    const std::size_t bar = shown.find("Progress Indicator [");
    const std::size_t cleared = shown.rfind("\r\x1b[K");
    const std::size_t complete = shown.find("Protection Complete!");
    ASSERT_NE(bar, std::string::npos) << shown;
    ASSERT_NE(cleared, std::string::npos) << shown;
    EXPECT_LT(bar, cleared);
    EXPECT_LT(cleared, complete);
}

}  // namespace
}  // namespace kestrelle::cli_test
