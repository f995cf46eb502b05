// SPDX-License-Identifier: MIT
#include "files/file_identity.h"

#include <sys/stat.h>

namespace kestrelle::files {

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    return FileIdentity{
        .device = static_cast<std::uint64_t>(status.st_dev),
        .inode = static_cast<std::uint64_t>(status.st_ino),
        .size = static_cast<std::int64_t>(status.st_size),
        .modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNsPerSecond +
                      status.st_mtim.tv_nsec,
    };
}

}  // namespace kestrelle::files
