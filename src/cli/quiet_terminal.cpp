// SPDX-License-Identifier: MIT
#include "cli/quiet_terminal.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>

namespace kestrelle::cli {

namespace {

// What the signal handlers need. The settings are written before `quietFd` names the terminal,
// and `quietFd` is cleared only after the stop handler is gone.
termios normalSettings{};
termios quietSettings{};
volatile std::sig_atomic_t quietFd = -1;

void setStopHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTSTP, &action, nullptr);
}

// Stops right here, inside the handler, so that the terminal is quiet again only once the run
// continues. Where the stop is not carried out (a process group without a shell to continue
// it), the run goes on at once, quiet again as well.
extern "C" void stopWithTheTerminalGivenBack(int) {
    const int savedErrno = errno;
    ::tcsetattr(quietFd, TCSANOW, &normalSettings);
    setStopHandler(SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(SIGTSTP);
    setStopHandler(stopWithTheTerminalGivenBack);
    ::tcsetattr(quietFd, TCSANOW, &quietSettings);
    errno = savedErrno;
}

}  // namespace

QuietTerminal::QuietTerminal(int fd) {
    if (::tcgetattr(fd, &normalSettings) != 0) return;
    quietSettings = normalSettings;
    quietSettings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quietSettings.c_lflag |= ECHONL;  // the Enter still moves to the next line
    quietFd = fd;
    ::sigaction(SIGTSTP, nullptr, &previousStop_);
    // A run that ignores stops (as started by some shells) keeps ignoring them.
    if (previousStop_.sa_handler != SIG_IGN) setStopHandler(stopWithTheTerminalGivenBack);
    active_ = ::tcsetattr(fd, TCSAFLUSH, &quietSettings) == 0;
}

QuietTerminal::~QuietTerminal() {
    if (quietFd < 0) return;
    ::sigaction(SIGTSTP, &previousStop_, nullptr);
    ::tcsetattr(quietFd, TCSAFLUSH, &normalSettings);
    quietFd = -1;
}

void giveTerminalBackBeforeTheEnd() noexcept {
    const int fd = quietFd;
    if (fd < 0) return;
    ::tcsetattr(fd, TCSANOW, &normalSettings);
    if (::write(fd, "\n", 1) < 0) {
        // Nothing more can be done for the terminal while the run ends.
    }
}

}  // namespace kestrelle::cli
