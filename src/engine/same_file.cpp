// SPDX-License-Identifier: MIT
#include "engine/same_file.h"

#include <filesystem>
#include <system_error>

namespace kestrelle::engine {

bool namesSameFile(const std::string& chosen, const std::string& output) {
    // Equal strings match even when nothing exists at that path.
    if (chosen == output) return true;
    std::error_code error;
    // Either query failing gives false; two links to one file give true.
    return std::filesystem::exists(output, error) &&
           std::filesystem::equivalent(chosen, output, error);
}

}  // namespace kestrelle::engine
