// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrelle::app {

// What the command line asks of the desktop program.
struct Invocation {
    // Set when the program only answers on the terminal (--help, --version, a wrong option)
    // and ends with this status, before any window.
    std::optional<int> exitStatus;
    // The files to open after the welcome window, each in a tab of its own, made absolute: the
    // welcome window changes the current folder before they are opened.
    std::vector<std::string> filesToOpen;
    // --new-instance: a program of its own, even when one runs on this display already.
    bool newInstance = false;
};

// Reads the arguments as Qt's parser does, so that "--help" is an option and not a file name;
// prints help, the version or the usage error itself.
Invocation readCommandLine(int argc, char* argv[]);

}  // namespace kestrelle::app
