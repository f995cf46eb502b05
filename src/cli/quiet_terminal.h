// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

#include <csignal>

namespace kestrelle::cli {

// Echo turned off on a terminal while a password is typed. The terminal gets its settings back
// when this ends, when a signal ends the run, and while the run is stopped (Ctrl+Z); once
// continued (fg), echo is off again, so that the rest of the password does not show.
class QuietTerminal {
public:
    explicit QuietTerminal(int fd);
    ~QuietTerminal();
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    // False when echo could not be turned off: then no password may be read.
    bool active() const { return active_; }

private:
    struct sigaction previousStop_ {};
    bool active_ = false;
};

// Gives the terminal its settings back if echo is off, and moves to a new line. For a handler
// of a signal that ends the run: async-signal-safe.
void giveTerminalBackBeforeTheEnd() noexcept;

}  // namespace kestrelle::cli
