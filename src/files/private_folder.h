// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::files {

// Makes the folder, and those above it that are missing, and leaves it readable, writable and
// searchable by its owner alone, whatever the umask or it was before. Throws FileError.
void makePrivateFolder(const std::string& path);

// The paths of the regular files in the folder whose names end in `ending`, in the order of
// their names; none when there is no such folder.
std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view ending);

// Removes the file; nothing there is no failure. Throws FileError.
void removeFile(const std::string& path);

}  // namespace kestrelle::files
