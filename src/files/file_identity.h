// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kestrelle::files {

// Which file a path named, and how it stood: another program's write changes the size or the
// modification time, and a save by rename (as editors and sync tools do) the inode.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // nanoseconds since the epoch
    bool operator==(const FileIdentity&) const = default;
};

// The file a path names now, its links followed; none when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);

}  // namespace kestrelle::files
