// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrelle::cli_test {

// The built kestrelle-cli, passed in by the build.
std::string cliPath();

struct CliRun {
    bool exited = false;  // false when a signal ended it
    int exitStatus = -1;
    std::string out;
    std::string err;
};

enum class StandardOutput {
    Caught,  // in a file, read into CliRun::out
    Closed,  // a pipe that nobody reads any more, as after `| head -0`
};

// Runs kestrelle-cli in workFolder with the words and the given standard input, as from a
// script: in a session of its own, so it has no terminal. Its output is caught in files under
// ioFolder.
CliRun runCli(const std::vector<std::string>& words, const std::string& input,
              const std::filesystem::path& workFolder, const std::filesystem::path& ioFolder,
              StandardOutput output = StandardOutput::Caught);

}  // namespace kestrelle::cli_test
