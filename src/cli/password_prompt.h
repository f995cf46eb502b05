// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace kestrelle::cli {

// The first line of standard input, without its LF and a CR before it.
std::string readPasswordFromStdin();

// Asks "Enter a Password:" on the terminal and reads one line without echo; the terminal's
// settings come back on every path, Ctrl+C included, and while Ctrl+Z stops the run. Empty
// when there is no terminal whose echo can be turned off.
std::optional<std::string> readPasswordFromTerminal();

}  // namespace kestrelle::cli
