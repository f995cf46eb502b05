/*
 * Runs the program on a pseudo-terminal and plays the user at the other end. The constructor opens
 * both sides and starts the program in a new session on the device side; type and readAvailable
 * then work on the terminal side. What is read collects in shown_, which waitFor searches and
 * shown returns, so nothing read is lost between calls. Call waitForEnd once, before the last
 * shown, or leave the ending to the destructor.
 */
#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "cli_process.h"

extern char** environ;

namespace kestrelle::cli_test {

namespace {

// Only a guard against a program that hangs; no test depends on how fast it answers.
constexpr int patienceMs = 30000;

}  // namespace

bool pseudoTerminalsAvailable() {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return false;
    ::close(terminal);
    return true;
}

TerminalSession::TerminalSession(const std::vector<std::string>& words,
                                 const std::filesystem::path& workFolder) {
    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    const std::string devicePath = ::ptsname(terminal_);
    // O_NOCTTY keeps the terminal from becoming the test's own. The descriptor stays open so that
    // echoIsOn works after the program has ended.
    device_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // A process gets a controlling terminal only as leader of a session that has none, hence the
    // new session.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // Opened without O_NOCTTY by the new session's leader, it becomes the controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 0, devicePath.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());

    const std::string program = cliPath();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    // posix_spawn takes pointers to non-const characters. They point into words and program, which
    // outlive the call.
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const int spawned =
        ::posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
}

TerminalSession::~TerminalSession() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitForEnd();
    }
    if (device_ >= 0) ::close(device_);
    ::close(terminal_);
}

void TerminalSession::type(std::string_view keys) {
    if (::write(terminal_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
        throw std::runtime_error("cannot type");
    }
}

void TerminalSession::readAvailable(int timeoutMs) {
    pollfd ready{terminal_, POLLIN, 0};
    while (::poll(&ready, 1, timeoutMs) > 0) {
        char buffer[4096];
        const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
        if (got <= 0) return;
        shown_.append(buffer, static_cast<std::size_t>(got));
        // Just the first poll waits; later rounds take what is already there and stop when nothing
        // is left.
        timeoutMs = 0;
    }
}

std::string TerminalSession::waitFor(std::string_view text) {
    // At most 30000 / 100 = 300 rounds. Text that never comes is no error here: the caller gets
    // what was shown.
    for (int waited = 0; shown_.find(text) == std::string::npos && waited < patienceMs;
         waited += 100) {
        readAvailable(100);
    }
    return shown_;
}

bool TerminalSession::echoIsOn() const {
    termios settings{};
    ::tcgetattr(device_, &settings);
    return (settings.c_lflag & ECHO) != 0;
}

int TerminalSession::waitForEnd() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Tells the destructor that there is no process left to kill or wait for.
    pid_ = -1;
    return status;
}

std::string TerminalSession::shown() {
    readAvailable(0);
    return shown_;
}

}  // namespace kestrelle::cli_test
