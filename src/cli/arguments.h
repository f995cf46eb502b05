// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/files.h"

namespace kestrelle::cli {

enum class Action { Protect, Unprotect, Encrypt, Decrypt, Keygen };

// Encrypt and decrypt work on age files, with a passphrase; protect and unprotect on .kst files,
// with a password.
inline bool worksOnAgeFiles(Action action) {
    return action == Action::Encrypt || action == Action::Decrypt;
}

struct FileCommand {
    Action action = Action::Protect;
    std::string path;  // keygen: the identity file of -y, else empty
    bool passwordFromStdin = false;
    // -f: a file already at the output's name is replaced; without it, the command refuses.
    bool replaceOutput = false;
    // encrypt: the recipients of -r, the recipients files of -R, the armor of -a.
    std::vector<std::string> recipients;
    std::vector<std::string> recipientFiles;
    bool armored = false;
    // decrypt: the identity files of -i.
    std::vector<std::string> identityFiles;
    // keygen: the new identity file of -o; -y prints the recipients of the identity file.
    std::string outputPath;
    bool recipientsOfIdentities = false;
    bool postQuantum = false;  // keygen: a post-quantum identity, as `age-keygen -pq` makes

    bool forKeys() const { return !recipients.empty() || !recipientFiles.empty(); }
    bool generatePassphrase = false;  // encrypt: under a new passphrase made for the user
};

// What the file work does with a file already at the output's name: one that comes there
// after the command's first look is not replaced either, unless -f was given.
inline files::ExistingOutput existingOutput(const FileCommand& command) {
    return command.replaceOutput ? files::ExistingOutput::Replaced : files::ExistingOutput::Refused;
}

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
