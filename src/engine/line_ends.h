// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrelle::engine {

// How many carriage returns the bytes hold; the compiler turns it into vector code.
std::size_t countCarriageReturns(std::span<const unsigned char> bytes);

// Counts lines by the rules of LineSplitter (engine/line_splitter.h) without visiting them one
// by one: each carriage return ends a line, and a last line without one counts too.
class LineEndCounter {
public:
    void feed(std::span<const unsigned char> bytes);
    // The lines ended so far.
    std::int64_t ended() const { return ended_; }
    // All the lines, at the end of the file.
    std::int64_t lines() const { return ended_ + (lineOpen_ ? 1 : 0); }

private:
    std::int64_t ended_ = 0;
    bool lineOpen_ = false;           // a line has begun and not ended
    bool lineFeedMayFollow_ = false;  // the last byte fed ended a line
};

}  // namespace kestrelle::engine
