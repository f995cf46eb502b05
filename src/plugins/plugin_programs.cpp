// SPDX-License-Identifier: MIT
#include "plugins/plugin_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kestrelle::plugins {
namespace {

// Splits a PATH-style list at its colons and keeps the entries that begin with "/", in order:
// "/usr/bin::bin:/opt" gives "/usr/bin" and "/opt". findProgram tries these folders one by one,
// and notInstalled lists the same ones, so the message names just the folders that were searched.
// The list itself comes from the caller, with defaultSearchPath as the source of the usual one.
std::vector<std::string> absoluteFolders(std::string_view searchPath) {
    std::vector<std::string> folders;
    while (true) {
        const auto colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        if (folder.starts_with('/')) folders.emplace_back(folder);
        if (colon == std::string_view::npos) break;
        searchPath.remove_prefix(colon + 1);
    }
    return folders;
}

}  // namespace

std::string defaultSearchPath() {
    if (const char* path = std::getenv("PATH")) return path;
    // The first call only asks for the length, which counts the terminating NUL.
    const std::size_t length = ::confstr(_CS_PATH, nullptr, 0);
    std::string path(length, '\0');
    ::confstr(_CS_PATH, path.data(), length);
    if (!path.empty()) path.pop_back();  // the terminating NUL
    return path;
}

std::optional<std::string> findProgram(std::string_view program, std::string_view searchPath) {
    for (const std::string& folder : absoluteFolders(searchPath)) {
        std::string candidate = folder;
        if (!candidate.ends_with('/')) candidate += '/';
        candidate += program;
        struct stat status {};
        // A folder can pass the X_OK test as well, hence the check for a regular file; stat
        // follows symbolic links.
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::string notInstalled(std::string_view program, std::string_view searchPath) {
    std::string folders;
    for (const std::string& folder : absoluteFolders(searchPath))
        folders += (folders.empty() ? "" : ", ") + folder;
    std::string text = std::string(program) + " is not installed";
    return text + (folders.empty() ? " (the search path PATH names no folder to look in)"
                                   : " (looked for in " + folders + ")");
}

}  // namespace kestrelle::plugins
