// SPDX-License-Identifier: MIT
#pragma once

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

// Replaces the file at the path with the bytes, whole or not at all; a new file gets
// `newFilePermissions`. Throws FileError.
void writeWholeFile(Files& files, const std::string& path, std::string_view bytes,
                    std::filesystem::perms newFilePermissions);
// Makes a new file of the bytes, whole or not at all; throws FileExists, with nothing changed,
// when anything is at the path, and FileError for the rest.
void writeNewWholeFile(Files& files, const std::string& path, std::span<const unsigned char> bytes,
                       std::filesystem::perms permissions);

}  // namespace kestrelle::files
