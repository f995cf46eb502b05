// SPDX-License-Identifier: MIT
#include "files/same_file.h"

#include <filesystem>
#include <system_error>

namespace kestrelle::files {

// Equal texts match even when no such file exists; otherwise the filesystem decides, and an error
// counts as different files.
bool namesSameFile(const std::string& chosen, const std::string& output) {
    if (chosen == output) return true;
    std::error_code error;
    return std::filesystem::exists(output, error) &&
           std::filesystem::equivalent(chosen, output, error);
}

}  // namespace kestrelle::files
