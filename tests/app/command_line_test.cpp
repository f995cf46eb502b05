// SPDX-License-Identifier: MIT
// "kestrelle --help" once looked for a file named "--help": the options are answered on the
// terminal, before any window and without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

struct Answer {
    std::string out;
    int status = -1;
};

// Runs the program with these arguments (shell words) and no display at all.
Answer run(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '" +
                                std::string(KESTRELLE_PROGRAM) + "' " + arguments + " 2>&1";
    Answer answer;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    for (std::size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        answer.out.append(buffer.data(), count);
    const int status = ::pclose(pipe);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

TEST(CommandLine, HelpVersionAndWrongUsageAreAnsweredOnTheTerminal) {
    const struct {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--help", 0, "[FILE...]"},
        {"-h", 0, "--version"},
        {"--version", 0, "Kestrelle " KESTRELLE_VERSION "\n"},
        {"--frobnicate", 64, "Unknown option 'frobnicate'"},
    };
    for (const auto& row : cases) {
        const Answer answer = run(row.arguments);
        EXPECT_EQ(answer.status, row.status) << row.arguments << ": " << answer.out;
        EXPECT_NE(answer.out.find(row.says), std::string::npos)
            << row.arguments << ": " << answer.out;
    }
}

// A name that is not UTF-8 came back from QString with U+FFFD in place of its byte, and named
// no file at all.
TEST(CommandLine, TheFileToOpenKeepsTheBytesOfItsName) {
    const std::filesystem::path here = std::filesystem::current_path();
    const struct {
        std::vector<std::string> words;
        std::filesystem::path file;
    } cases[] = {
        {{"caf\xe9.txt"}, here / "caf\xe9.txt"},
        {{"--", "-notes\xff.txt"}, here / "-notes\xff.txt"},
        {{"/tmp/../tmp/a\x80"
          "b"},
         "/tmp/a\x80"
         "b"},
    };
    for (const auto& row : cases) {
        std::vector<std::string> words{"kestrelle"};
        words.insert(words.end(), row.words.begin(), row.words.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        const kestrelle::app::Invocation invocation =
            kestrelle::app::readCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_FALSE(invocation.exitStatus) << row.file;
        EXPECT_EQ(invocation.filesToOpen, std::vector<std::string>{row.file.string()});
    }
}

// Each file named opens in a tab of its own, in their order.
TEST(CommandLine, SeveralFilesAreEachToOpen) {
    std::string words[] = {"kestrelle", "a.txt", "--new-instance", "/tmp/b.txt", "--", "-c.txt"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    const kestrelle::app::Invocation invocation =
        kestrelle::app::readCommandLine(static_cast<int>(argv.size()), argv.data());
    const std::filesystem::path here = std::filesystem::current_path();
    EXPECT_EQ(invocation.filesToOpen,
              (std::vector<std::string>{(here / "a.txt").string(), "/tmp/b.txt",
                                        (here / "-c.txt").string()}));
    EXPECT_TRUE(invocation.newInstance);
}

}  // namespace
