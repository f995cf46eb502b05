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

// Byte by byte, so that nothing after the line is taken from the input.
std::string readLine(int fd) {
    std::string line;
    // All the room a line may take, at once: a string that grew would leave earlier copies of
    // what was typed in freed memory, where nobody can wipe them.
    line.reserve(kLongestTypedLine + 1);
    char byte = 0;
    while (line.size() <= kLongestTypedLine) {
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

std::optional<std::vector<std::string>> readFromTerminal(
    const std::vector<std::string_view>& prompts) {
    const TerminalDevice terminal;
    if (!terminal.isOpen()) return std::nullopt;
    // Quiet once for all prompts: going quiet flushes what was typed ahead.
    const QuietTerminal quiet(terminal.fd());
    if (!quiet.active()) return std::nullopt;  // never read a password that would show
    std::vector<std::string> lines;
    for (const std::string_view prompt : prompts) {
        writeAll(terminal.promptFd(), prompt);
        lines.push_back(readLine(terminal.fd()));
    }
    return lines;
}

std::optional<std::string> readShownFromTerminal(std::string_view prompt) {
    const TerminalDevice terminal;
    if (!terminal.isOpen()) return std::nullopt;
    writeAll(terminal.promptFd(), prompt);
    return readLine(terminal.fd());
}

void writeToTerminal(std::string_view text) {
    const TerminalDevice terminal;
    writeAll(terminal.isOpen() ? terminal.promptFd() : STDERR_FILENO, text);
}

}  // namespace kestrelle::cli
