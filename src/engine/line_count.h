// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>

#include "engine/line_splitter.h"
#include "files/files.h"

namespace kestrelle::engine {

// What the counting pass found: the lines by the line rules, and the bytes they came from.
struct Counted {
    std::int64_t lines = 0;
    std::uint64_t bytes = 0;
};

// The counting pass over the file at `path`, as long as it was when opened; a file that changes
// length meanwhile fails with files::FileError. It runs beside the body pass, which stops it
// through `stop` when it fails: what it has counted by then means nothing.
Counted countLines(files::InputFile& file, files::Block& block, std::stop_token stop,
                   const std::string& path);

// The same for a text to protect, which fails with files::FileError at the first byte that it could
// not give back (engine/unprotectable_bytes.h), saying which and where.
Counted countTextLines(files::InputFile& file, files::Block& block, std::stop_token stop,
                       const std::string& path);

// The line numbers a pass shows: 1 up to the count found by the counting pass, and from 1 again
// for lines beyond it, which a body pass that read the file as it changed may meet before it
// fails.
class LineNumbers {
public:
    explicit LineNumbers(std::int64_t count) : count_(count) {}
    std::int64_t next() {
        current_ = current_ >= count_ ? 1 : current_ + 1;
        return current_;
    }

private:
    std::int64_t count_;
    std::int64_t current_ = 0;
};

}  // namespace kestrelle::engine
