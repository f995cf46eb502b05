#pragma once

#include <cstdint>

#include "engine/files.h"
#include "engine/line_splitter.h"

namespace kestrelle::engine {

// The counting pass: the number of lines by the line rules in the file as long as it was when
// opened. It runs beside the body pass, so lines that the file gains meanwhile are left to the
// body pass, as they were when the count came first.
std::int64_t countLines(InputFile& file, Block& block);

// The same for a file to protect, which must be text: a NUL byte (a binary or UTF-16 file,
// which protecting could not give back) fails with FileError.
std::int64_t countTextLines(InputFile& file, Block& block, const std::string& path);

// The line numbers a pass shows: 1 up to the count found by the counting pass, and from 1 again
// for lines that the file gained since.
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
