// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::cli {

// The most bytes a typed password or passphrase line may have. The bound only keeps a stray
// multi-megabyte first line from being held in memory: a longer line is read one byte further
// and then refused, never cut.
inline constexpr std::size_t kLongestTypedLine = 4096;

// The first line of standard input, without its LF and a CR before it.
std::string readPasswordFromStdin();

// Asks each prompt on the terminal in turn and reads one line after it without echo; the
// terminal's settings come back on every path, Ctrl+C included, and while Ctrl+Z stops the run.
// Empty when there is no terminal whose echo can be turned off.
std::optional<std::vector<std::string>> readFromTerminal(
    const std::vector<std::string_view>& prompts);

// Writes the prompt on the terminal and reads one line after it, shown as it is typed: for
// what is no secret. Empty when there is no terminal.
std::optional<std::string> readShownFromTerminal(std::string_view prompt);

// Writes the text on the terminal, or on standard error when there is none.
void writeToTerminal(std::string_view text);

}  // namespace kestrelle::cli
