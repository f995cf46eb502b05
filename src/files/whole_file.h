// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "files/files.h"

namespace kestrelle::files {

// There is nothing at the path to read.
class MissingFile : public FileError {
public:
    using FileError::FileError;
};

// The whole of a regular file, as long as it was when opened. Throws MissingFile when there is
// nothing at the path, FileError for anything else that keeps it from being read (a folder, a
// device, a FIFO, a file that changes while it is read).
std::string readWholeFile(Files& files, const std::string& path);

// The first bytes of a regular file, at most `limit` of them, and its whole length: for a file
// whose beginning says whether the rest is worth reading. Throws as readWholeFile does.
struct FileStart {
    std::string bytes;
    std::uint64_t length = 0;
};
FileStart readFileStart(Files& files, const std::string& path, std::size_t limit);

// Replaces the file at the path with the bytes, whole or not at all; a new file gets
// `newFilePermissions`. Throws FileError.
void writeWholeFile(Files& files, const std::string& path, std::string_view bytes,
                    std::filesystem::perms newFilePermissions);
// Makes a new file of the bytes, whole or not at all; throws FileExists, with nothing changed,
// when anything is at the path, and FileError for the rest.
void writeNewWholeFile(Files& files, const std::string& path, std::span<const unsigned char> bytes,
                       std::filesystem::perms permissions);

}  // namespace kestrelle::files
