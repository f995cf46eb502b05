// SPDX-License-Identifier: MIT
#include "files/source_reader.h"

#include <algorithm>

namespace kestrelle::files {

// Counts left_ down from the length at opening, so that no read asks for more than should remain,
// and throws when the file's end comes early or late. The path is kept by reference and must
// outlive the reader.
SourceReader::SourceReader(InputFile& file, const std::string& path)
    : file_(file), path_(path), length_(file.lengthWhenOpened()), left_(length_) {}

std::span<const unsigned char> SourceReader::next(Block& block) {
    if (left_ == 0) {
        // One more read, which must find the end.
        if (file_.read(block.whole().first(1)) != 0) throw changedWhileRead(path_);
        return {};
    }
    const std::size_t count =
        file_.read(block.whole().first(std::min<std::uint64_t>(left_, kBlockSize)));
    if (count == 0) throw changedWhileRead(path_);
    // A short read is no error: the next call asks for the rest.
    left_ -= count;
    return block.whole().first(count);
}

FileError changedWhileRead(const std::string& path) {
    return FileError(path + " was changed by another program while it was read");
}

}  // namespace kestrelle::files
