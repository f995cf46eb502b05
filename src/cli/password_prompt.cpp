#include "cli/password_prompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <string_view>

namespace kestrelle::cli {

namespace {

// A password is a dozen characters; the bound only keeps a stray multi-megabyte first line
// from being held in memory. Longer input is cut here and then refused as too long.
constexpr std::size_t maxPasswordBytes = 4096;

// Byte by byte, so that nothing after the line is taken from the input.
std::string readLine(int fd) {
    std::string line;
    char byte = 0;
    while (line.size() <= maxPasswordBytes) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || byte == '\n') break;
        line.push_back(byte);
    }
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

class TerminalDevice {
public:
    TerminalDevice() : fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)), owned_(fd_ >= 0) {
        if (!owned_ && ::isatty(STDIN_FILENO)) fd_ = STDIN_FILENO;
    }
    ~TerminalDevice() {
        if (owned_) ::close(fd_);
    }
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Standard input may be open for reading only.
    int promptFd() const { return owned_ ? fd_ : STDERR_FILENO; }

private:
    int fd_;
    bool owned_;
};

// What a signal handler needs to give the terminal its echo back before the process dies.
int echoFd = -1;
termios echoSettings{};

constexpr int signalsThatEndUs[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreEchoAndDie(int signal) {
    ::tcsetattr(echoFd, TCSANOW, &echoSettings);
    if (::write(echoFd, "\n", 1) < 0) {
        // Nothing more can be done for the terminal while dying.
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class EchoOff {
public:
    explicit EchoOff(int fd) {
        if (::tcgetattr(fd, &echoSettings) != 0) return;
        echoFd = fd;
        struct sigaction onSignal {};
        onSignal.sa_handler = restoreEchoAndDie;
        sigemptyset(&onSignal.sa_mask);
        for (std::size_t i = 0; i < std::size(signalsThatEndUs); ++i) {
            ::sigaction(signalsThatEndUs[i], &onSignal, &previous_[i]);
        }
        termios quiet = echoSettings;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;  // the Enter still moves to the next line
        active_ = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff() {
        if (echoFd < 0) return;
        ::tcsetattr(echoFd, TCSAFLUSH, &echoSettings);
        for (std::size_t i = 0; i < std::size(signalsThatEndUs); ++i) {
            ::sigaction(signalsThatEndUs[i], &previous_[i], nullptr);
        }
        echoFd = -1;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    bool active() const { return active_; }

private:
    struct sigaction previous_[std::size(signalsThatEndUs)]{};
    bool active_ = false;
};

}  // namespace

std::string readPasswordFromStdin() {
    return readLine(STDIN_FILENO);
}

std::optional<std::string> readPasswordFromTerminal() {
    const TerminalDevice terminal;
    if (!terminal.isOpen()) return std::nullopt;
    const EchoOff echoOff(terminal.fd());
    if (!echoOff.active()) return std::nullopt;  // never read a password that would show
    writeAll(terminal.promptFd(), "Enter a Password: ");
    return readLine(terminal.fd());
}

}  // namespace kestrelle::cli
