// SPDX-License-Identifier: MIT
#include "files/readable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kestrelle::files {

std::string whyNotReadable(const std::string& path) {
    // As the program's own user, not its real one: the same answer as the open that follows.
    if (::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0) return {};
    const int error = errno;
    return std::filesystem::path(path).filename().string() + ": " + std::strerror(error);
}

}  // namespace kestrelle::files
