// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::files {

// Makes the folder, and those above it that are missing, and leaves it readable, writable and
// searchable by its owner alone, whatever the umask. A folder that was there already and that
// is not the user's, or that others may write, is refused, as ssh refuses such a ~/.ssh: what
// others may have put in it is not the user's. A symbolic link is followed to check the folder
// it names, never to change that folder's permissions. Throws FileError with the reason.
void makePrivateFolder(const std::string& path);

// Why the file at the path is not the user's own to trust, as makePrivateFolder judges a
// folder: it is no regular file (a link is not followed), another user owns it, or others may
// write it. None when it is the user's own.
std::optional<std::string> whyNotPrivate(const std::string& path);

// The paths of the regular files in the folder whose names end in `ending`, in the order of
// their names; none when there is no such folder.
std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view ending);

// Removes the file; nothing there is no failure. Throws FileError.
void removeFile(const std::string& path);

}  // namespace kestrelle::files
