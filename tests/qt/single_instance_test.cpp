// SPDX-License-Identifier: MIT
// One program per user and display: a second start of the built program hands its file to the
// one already running (here this test, listening as that program would) and ends.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/single_instance.h"
#include "support/child_process.h"

namespace kestrelle::qt_testing {
namespace {

using platform::qt::SingleInstance;

constexpr int kPatienceMs = 10000;
constexpr const char* kDisplay = ":97";  // a name only: the program runs offscreen

// The built program started with these arguments, its runtime folder and home in `folder`.
pid_t startProgram(const std::filesystem::path& folder, std::vector<std::string> arguments) {
    const std::string program = KESTRELLE_PROGRAM;
    arguments.insert(arguments.begin(), program);
    return test_support::startChildProcess(
        program, arguments,
        test_support::environmentWith(
            {"HOME=", "XDG_", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
            {"HOME=" + (folder / "home").string(),
             "XDG_RUNTIME_DIR=" + (folder / "runtime").string(), std::string("DISPLAY=") + kDisplay,
             "QT_QPA_PLATFORM=offscreen"}));
}

// The exit status once the program ended within the patience; none, the program stopped, when
// it did not.
std::optional<int> endOf(pid_t child) {
    QDeadlineTimer deadline(kPatienceMs);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) != child) {
        if (deadline.hasExpired()) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        QTest::qWait(20);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temporary_.isValid());
        std::filesystem::create_directories(folder() / "home");
        std::filesystem::create_directory(folder() / "runtime", ec_);
        std::filesystem::permissions(folder() / "runtime", std::filesystem::perms::owner_all);
    }
    std::filesystem::path folder() const { return temporary_.path().toStdString(); }
    // Where the program looks for the one already running on its display.
    QString socketPath() const {
        return QString::fromStdString((folder() / "runtime/kestrelle/%3A97").string());
    }

    QTemporaryDir temporary_;
    std::error_code ec_;
};

TEST_F(SingleInstanceTest, ASecondStartHandsItsFileToTheRunningProgramAndEnds) {
    std::vector<std::vector<std::string>> handed;
    SingleInstance::Claim running = SingleInstance::claim(
        socketPath(), {}, [&](std::vector<std::string> files) { handed.push_back(files); });
    ASSERT_NE(running.instance, nullptr) << running.refusal;
    EXPECT_FALSE(running.handedOver);
    EXPECT_EQ(std::filesystem::status(folder() / "runtime/kestrelle").permissions(),
              std::filesystem::perms::owner_all);

    const std::string file = (folder() / "notes of a second start.txt").string();
    const pid_t second = startProgram(folder(), {file});
    ASSERT_GT(second, 0);
    EXPECT_EQ(endOf(second), 0);
    EXPECT_EQ(handed, (std::vector<std::vector<std::string>>{{file}}));

    // Started without a file, it only brings the running one to the front.
    EXPECT_EQ(endOf(startProgram(folder(), {})), 0);
    ASSERT_EQ(handed.size(), 2U);
    EXPECT_TRUE(handed.back().empty());
}

// The socket's folder is the user's alone: one that others may write is never used, nor is
// anything handed through it.
TEST_F(SingleInstanceTest, AFolderOthersMayWriteIsNeverUsed) {
    std::filesystem::create_directory(folder() / "runtime/kestrelle");
    std::filesystem::permissions(folder() / "runtime/kestrelle", std::filesystem::perms::all);
    const SingleInstance::Claim refused =
        SingleInstance::claim(socketPath(), {}, [](std::vector<std::string>) {});
    EXPECT_EQ(refused.instance, nullptr);
    EXPECT_FALSE(refused.handedOver);
    EXPECT_EQ(refused.refusal,
              "the folder " + (folder() / "runtime/kestrelle").string() + " is writable by others");
    EXPECT_FALSE(std::filesystem::exists(socketPath().toStdString()));
}

// A program that ended without removing its socket leaves no one to hand to: the next start
// listens in its place.
TEST_F(SingleInstanceTest, ASocketLeftByAKilledProgramIsTakenOver) {
    std::filesystem::create_directory(folder() / "runtime/kestrelle");
    std::filesystem::permissions(folder() / "runtime/kestrelle", std::filesystem::perms::owner_all);
    // Bound, and nobody listening any more.
    const int left = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath().toStdString();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(left);

    const SingleInstance::Claim next =
        SingleInstance::claim(socketPath(), {"a"}, [](std::vector<std::string>) {});
    EXPECT_FALSE(next.handedOver);
    EXPECT_NE(next.instance, nullptr) << next.refusal;
}

}  // namespace
}  // namespace kestrelle::qt_testing
