// SPDX-License-Identifier: MIT
#include "cli/input_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "age/age_files.h"
#include "engine/output_path.h"
#include "files/same_file.h"

namespace kestrelle::cli {

namespace {

// Judges a path by its type and name before the file work starts, and works out where the output
// goes. inputFileProblem asks the file system for the type, then tests the output's name, through
// ageNameProblem for age files and by itself for the others. Both refuse an empty output name
// first and then one that is the input itself. The answer holds only for the moment of the look,
// since the file can change before the work begins.
FileProblem problem(const std::string& path, const std::string& brief, std::string explanation) {
    return {path + ": " + brief, std::move(explanation)};
}

// Any name takes ".age" after it; only a name with ".age" at its end loses it.
std::optional<FileProblem> ageNameProblem(Action action, const std::string& path) {
    const bool encrypting = action == Action::Encrypt;
    const std::string output = encrypting ? age::encryptedPath(path) : age::decryptedPath(path);
    if (output.empty()) {
        return problem(path, "name does not end in \".age\"",
                       "The file name \"" + path +
                           "\" does not end in \".age\": the text file is named after the part "
                           "before it.");
    }
    if (files::namesSameFile(path, output)) {
        return problem(path, "would be written over itself",
                       std::string("The ") + (encrypting ? "encrypted" : "text") + " file \"" +
                           output + "\" would be \"" + path + "\" itself.");
    }
    return std::nullopt;
}

}  // namespace

std::optional<FileProblem> inputFileProblem(Action action, const std::string& path) {
    // With an error_code a failed look comes back as a value and becomes a message; the other
    // overload would throw.
    std::error_code error;
    // Follows links: a link to a regular file passes as one, and a link to nothing counts as
    // missing.
    const auto status = std::filesystem::status(path, error);
    // Stands before the test of error, which can be set for a missing file too; the other way
    // round, the plain sentence about a missing file would not be reached.
    if (status.type() == std::filesystem::file_type::not_found) {
        return problem(path, std::generic_category().message(ENOENT),
                       "There is no file \"" + path + "\".");
    }
    if (error) {
        return problem(path, error.message(),
                       "Cannot look at \"" + path + "\": " + error.message() + ".");
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return problem(path, std::generic_category().message(EISDIR),
                       "\"" + path + "\" is a folder, not a file.");
    }
    // Refuses pipes, sockets and devices, which are neither folders nor regular files.
    if (status.type() != std::filesystem::file_type::regular) {
        return problem(path, "Not a regular file", "\"" + path + "\" is not a regular file.");
    }
    if (worksOnAgeFiles(action)) return ageNameProblem(action, path);
    const bool protecting = action == Action::Protect;
    const std::string output = outputPathOf(action, path);
    if (output.empty()) {
        return problem(path, "name has no \".\"",
                       "The file name \"" + path + "\" has no \".\": the " +
                           (protecting ? "protected" : "text") +
                           " file is named after the part before it.");
    }
    // The output can be the input when the ending is already the right one: protecting letter.kst
    // gives letter.kst again.
    if (files::namesSameFile(path, output)) {
        return problem(path, "would be written over itself",
                       std::string("The ") + (protecting ? "protected" : "text") + " file \"" +
                           output + "\" would be \"" + path + "\" itself.");
    }
    return std::nullopt;
}

std::string outputPathOf(Action action, const std::string& path) {
    switch (action) {
        case Action::Encrypt:
            return age::encryptedPath(path);
        case Action::Decrypt:
            return age::decryptedPath(path);
        case Action::Protect:
            // An empty string stands for no possible name; inputFileProblem relies on it.
            return engine::protectedPathFor(path).value_or("");
        // Keygen is listed so that each enumerator is handled, but it shares the result of
        // Unprotect, which says nothing about keygen's file. Call this for the other four only.
        case Action::Unprotect:
        case Action::Keygen:
            break;
    }
    return engine::textPathFor(path).value_or("");
}

bool outputExists(Action action, const std::string& path) {
    std::error_code unknown;
    // status() would follow a link to nothing and find no file, though the name is taken;
    // symlink_status() sees the link itself. The error is not looked at: a failed look gives the
    // type none, which exists() counts as absent, so the command goes on to the file work.
    const auto type = std::filesystem::symlink_status(outputPathOf(action, path), unknown).type();
    // A folder there is no file that -f could replace: the work says why it cannot write.
    return std::filesystem::exists(std::filesystem::file_status(type)) &&
           type != std::filesystem::file_type::directory;
}

}  // namespace kestrelle::cli
