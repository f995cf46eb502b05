// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "files/block.h"
#include "files/files.h"

namespace kestrelle::files {

// Reads a file block by block, from its start to the length it had when it was opened. A file
// that ends sooner or goes on beyond that length was changed by another program while it was
// read: FileError, naming the path the user chose.
class SourceReader {
public:
    SourceReader(InputFile& file, const std::string& path);

    // The next bytes, held in `block`; empty at the end.
    std::span<const unsigned char> next(Block& block);
    // All that the file holds, once next() has given everything.
    std::uint64_t length() const { return length_; }

private:
    InputFile& file_;
    const std::string& path_;
    std::uint64_t length_;
    std::uint64_t left_;
};

FileError changedWhileRead(const std::string& path);

}  // namespace kestrelle::files
