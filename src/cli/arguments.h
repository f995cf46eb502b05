// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrelle::cli {

enum class Action { Protect, Unprotect, Encrypt, Decrypt };

// Encrypt and decrypt work on age files, with a passphrase; protect and unprotect on .kst files,
// with a password.
inline bool worksOnAgeFiles(Action action) {
    return action == Action::Encrypt || action == Action::Decrypt;
}

struct FileCommand {
    Action action = Action::Protect;
    std::string path;
    bool passwordFromStdin = false;
};

struct HelpRequest {};
struct VersionRequest {};

struct UsageError {
    std::string problem;
};

using Arguments = std::variant<FileCommand, HelpRequest, VersionRequest, UsageError>;

// The words after the program's name.
Arguments parseArguments(const std::vector<std::string_view>& words);

std::string usageText();

}  // namespace kestrelle::cli
