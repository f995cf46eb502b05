// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace kestrelle::files {

// The file an output replaces, and the permissions the new file gets.
struct OutputTarget {
    std::string path;  // for a symbolic link, the file it leads to
    std::filesystem::perms permissions;
};

// Follows symbolic links from `path` as the system would (a link to nothing leads to a new file
// there), so that the link stays and its target is replaced. A file that exists keeps its own
// permissions; a new one gets `newFile` as far as the umask allows, as open(2) would give it.
// Throws FileError when the path leads to anything but a regular file or nothing: renaming over
// a FIFO or a device would turn it into a plain file.
OutputTarget outputTargetOf(const std::string& path, std::filesystem::perms newFile);

}  // namespace kestrelle::files
