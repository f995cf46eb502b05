// SPDX-License-Identifier: MIT
#include "support/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kestrelle::test_support {

namespace {

// Only a guard against a program that hangs; no test depends on how fast it answers.
constexpr int patienceMs = 30000;
constexpr int lookEveryMs = 10;

// Leaves with _exit, because the forked child must not run the test process's exit handlers or
// flush its copied stdio buffers.
void writeWhole(int fd, const void* data, std::size_t size) {
    if (::write(fd, data, size) != static_cast<ssize_t>(size)) ::_exit(EXIT_FAILURE);
}

// The stand-in shell, in the forked child: leads a new session on the terminal, starts the
// program as its foreground job in a process group of its own, and reports the program's pid
// and then each status that waitpid gives, until the program has ended.
[[noreturn]] void runShell(const std::string& devicePath, const std::string& program,
                           const std::vector<std::string>& words,
                           const std::filesystem::path& workFolder, int reports) {
    ::setsid();
    // Opened without O_NOCTTY by the new session's leader, it becomes the controlling terminal.
    const int terminal = ::open(devicePath.c_str(), O_RDWR | O_CLOEXEC);
    if (terminal < 0) ::_exit(EXIT_FAILURE);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The copies on 0, 1 and 2 stay open in the program, while the close-on-exec original does
    // not.
    for (const int fd : {0, 1, 2}) posix_spawn_file_actions_adddup2(&actions, terminal, fd);
    posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
    // Done before the program itself starts, so its first read from the terminal does not stop it
    // as a background job.
    posix_spawn_file_actions_addtcsetpgrp_np(&actions, terminal);
    // The signals as a shell leaves them to its jobs, whatever the test runner did.
    sigset_t byDefault;
    sigemptyset(&byDefault);
    for (const int signal :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGPIPE}) {
        sigaddset(&byDefault, signal);
    }
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes, &byDefault);
    posix_spawnattr_setsigmask(&attributes, &noneBlocked);
    // Zero makes the program's pid its group id as well, which resume relies on when it signals
    // the negated pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) != 0) {
        ::_exit(EXIT_FAILURE);
    }
    // The pid must go first, as the constructor reads it before any status. When the spawn fails
    // nothing is sent, and the constructor sees the pipe close.
    writeWhole(reports, &pid, sizeof pid);
    for (;;) {
        int status = 0;
        // The two flags make waitpid report stops and continues too, not just the end.
        if (::waitpid(pid, &status, WUNTRACED | WCONTINUED) < 0) {
            if (errno == EINTR) continue;
            ::_exit(EXIT_FAILURE);
        }
        writeWhole(reports, &status, sizeof status);
        if (WIFEXITED(status) || WIFSIGNALED(status)) ::_exit(EXIT_SUCCESS);
    }
}

bool readWhole(int fd, void* data, std::size_t size) {
    pollfd ready{fd, POLLIN, 0};
    // A closed pipe also wakes poll; the read then gives 0 bytes, which counts as failure.
    if (::poll(&ready, 1, patienceMs) <= 0) return false;
    return ::read(fd, data, size) == static_cast<ssize_t>(size);
}

}  // namespace

bool pseudoTerminalsAvailable() {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) return false;
    ::close(terminal);
    return true;
}

TerminalSession::TerminalSession(const std::string& program, const std::vector<std::string>& words,
                                 const std::filesystem::path& workFolder) {
    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    const std::string devicePath = ::ptsname(terminal_);
    // Gives echoIsOn a way to the terminal settings. While it is open, reads on the other side
    // also do not fail merely because the program has closed its own descriptors.
    device_ = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);

    int pipe[2];
    // Close-on-exec keeps the write end out of the program, so the shell's exit alone can end the
    // stream.
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    shell_ = ::fork();
    if (shell_ < 0) throw std::runtime_error("cannot fork");
    if (shell_ == 0) {
        ::close(pipe[0]);
        // Does not return, so the child never runs the rest of this constructor.
        runShell(devicePath, program, words, workFolder, pipe[1]);
    }
    ::close(pipe[1]);
    reports_ = pipe[0];
    if (!readWhole(reports_, &program_, sizeof program_)) {
        throw std::runtime_error("cannot start " + program);
    }
}

TerminalSession::~TerminalSession() {
    if (!ended_) ::kill(program_, SIGKILL);
    // Reads on past any stops and continues still queued until the end status sets ended_, or
    // until no report comes.
    while (!ended_ && nextStatus() >= 0) {
    }
    int status = 0;
    // Reaps the shell, which exits by itself after reporting the program's end; a wait broken by a
    // signal is taken up again.
    while (::waitpid(shell_, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(reports_);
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
        // Only the first poll may wait; later rounds take what is already there and then return.
        timeoutMs = 0;
    }
}

std::string TerminalSession::waitFor(std::string_view text) {
    // Searches all the text gathered so far, so words that arrive in pieces, or came before the
    // call, are found. It returns the text even when the wait runs out, so the caller must check
    // it.
    for (int waited = 0; shown_.find(text) == std::string::npos && waited < patienceMs;
         waited += 100) {
        readAvailable(100);
    }
    return shown_;
}

bool TerminalSession::echoIsOn() const {
    termios settings{};
    ::tcgetattr(device_, &settings);
    // The settings belong to the terminal, not to a descriptor, so this sees what the program has
    // set.
    return (settings.c_lflag & ECHO) != 0;
}

bool TerminalSession::waitForEcho(bool on) const {
    for (int waited = 0; echoIsOn() != on && waited < patienceMs; waited += lookEveryMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(lookEveryMs));
    }
    return echoIsOn() == on;
}

int TerminalSession::nextStatus() {
    int status = 0;
    if (!readWhole(reports_, &status, sizeof status)) return -1;
    // Stays false for a stop or a continue, as the program still lives then.
    ended_ = WIFEXITED(status) || WIFSIGNALED(status);
    return status;
}

bool TerminalSession::waitForStop() {
    while (!ended_) {
        const int status = nextStatus();
        if (status < 0) return false;
        // Other reports, such as the continue that follows a resume, are passed over.
        if (WIFSTOPPED(status)) return true;
    }
    return false;
}

void TerminalSession::resume() {
    ::kill(-program_, SIGCONT);  // the job's process group, as a shell continues a job
}

// Reaches the program alone, unlike resume, which signals its whole process group.
void TerminalSession::sendSignal(int signal) {
    ::kill(program_, signal);
}

int TerminalSession::waitForEnd() {
    for (;;) {
        // Stops and continues are dropped here; each report gets a fresh wait of up to 30 seconds.
        const int status = nextStatus();
        if (status < 0) throw std::runtime_error("the program did not end");
        if (ended_) return status;
    }
}

std::string TerminalSession::shown() {
    // With a timeout of 0 this collects what has already arrived and does not wait for more.
    readAvailable(0);
    return shown_;
}

}  // namespace kestrelle::test_support
