// SPDX-License-Identifier: MIT
#include "files/internal/output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "files/files.h"

namespace kestrelle::files {
namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMaxLinks = 40;

[[noreturn]] void fail(const std::string& path, int error) {
    throw FileError("cannot write " + path + ": " + std::system_category().message(error));
}

// The process's umask, read without changing it: umask(2) reads it only by setting it, which
// would race with other threads that create files meanwhile.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    const mode_t mask = ::umask(077);  // no /proc: the only other way
    ::umask(mask);
    return mask;
}

}  // namespace

OutputTarget outputTargetOf(const std::string& path, std::filesystem::perms newFile) {
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) fail(path, errno);
            const auto allowed = static_cast<mode_t>(newFile & std::filesystem::perms::all) &
                                 static_cast<mode_t>(~currentUmask());
            return {current.string(), std::filesystem::perms(allowed)};
        }
        if (S_ISREG(status.st_mode))
            return {current.string(), std::filesystem::perms(status.st_mode & 0777)};
        if (!S_ISLNK(status.st_mode)) throw FileError(path + " is not a regular file");
        if (links == kMaxLinks) fail(path, ELOOP);
        std::error_code error;
        const auto link = std::filesystem::read_symlink(current, error);
        if (error) fail(path, error.value());
        current = current.parent_path() / link;  // an absolute link replaces the whole path
    }
}

}  // namespace kestrelle::files
