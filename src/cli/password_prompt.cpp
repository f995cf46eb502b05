// SPDX-License-Identifier: MIT
#include "cli/password_prompt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "cli/quiet_terminal.h"

namespace kestrelle::cli {

namespace {

// A password is a dozen characters; the bound only keeps a stray multi-megabyte first line
// from being held in memory. Longer input is cut here and then refused.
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

}  // namespace

std::string readPasswordFromStdin() {
    return readLine(STDIN_FILENO);
}

std::optional<std::string> readPasswordFromTerminal() {
    const TerminalDevice terminal;
    if (!terminal.isOpen()) return std::nullopt;
    const QuietTerminal quiet(terminal.fd());
    if (!quiet.active()) return std::nullopt;  // never read a password that would show
    writeAll(terminal.promptFd(), "Enter a Password: ");
    return readLine(terminal.fd());
}

}  // namespace kestrelle::cli
