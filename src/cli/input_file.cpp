// SPDX-License-Identifier: MIT
#include "cli/input_file.h"

#include <filesystem>
#include <system_error>

#include "engine/output_path.h"

namespace kestrelle::cli {

std::optional<std::string> inputFileProblem(Action action, const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "There is no file \"" + path + "\".";
    }
    if (error) return "Cannot look at \"" + path + "\": " + error.message() + ".";
    if (status.type() == std::filesystem::file_type::directory) {
        return "\"" + path + "\" is a folder, not a file.";
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return "\"" + path + "\" is not a regular file.";
    }
    const bool protecting = action == Action::Protect;
    const auto output = protecting ? engine::protectedPathFor(path) : engine::textPathFor(path);
    if (!output) {
        return "The file name \"" + path + "\" has no \".\": the " +
               (protecting ? "protected" : "text") + " file is named after the part before it.";
    }
    return std::nullopt;
}

}  // namespace kestrelle::cli
