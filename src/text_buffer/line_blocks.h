// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "text_buffer/line.h"
#include "text_buffer/text_position.h"

namespace kestrelle::text_buffer {

// A run of consecutive lines, the unit that an edit copies and a snapshot shares. Once shared it
// is never changed: an edit takes a copy of it first.
struct LineBlock {
    Lines lines;
    long units = 0;  // the UTF-16 units of all its lines
    long characters() const { return units + static_cast<long>(lines.size()); }
};
using SharedBlock = std::shared_ptr<const LineBlock>;

// The lines of a text in blocks of a few dozen (as Kate's buffer keeps them), with where each
// block starts, so that a line or an offset is found in log(blocks) and an edit touches only
// the blocks of its lines. Offsets count UTF-16 units with one between lines. Never empty: an
// empty text is one empty line.
class LineBlocks {
public:
    // Lines a block gets when blocks are made; an edit lets a block grow to twice that.
    static constexpr long kBlockLines = 64;

    LineBlocks();
    explicit LineBlocks(std::vector<std::shared_ptr<LineBlock>> blocks);

    long lineCount() const;
    long length() const;  // in UTF-16 units, one between lines
    std::u16string_view line(long index) const;
    long offsetOf(TextPosition position) const;
    TextPosition positionOf(long offset) const;
    // The position clamped into the text.
    TextPosition clamped(TextPosition position) const;

    // Replaces lines [first, first + count) with `replacement`.
    void replaceLines(long first, long count, Lines replacement);
    // Replaces `count` units of a line from `column` on, in place: the common edit of typing,
    // which in a long line moves only the rest of the line.
    void replaceInLine(long index, long column, long count, std::u16string_view text);

    std::vector<SharedBlock> share() const;

private:
    struct Found {
        std::size_t block;
        long index;  // within the block
    };
    Found find(long line) const;
    void refreshStarts() const;
    LineBlock& writable(std::size_t block);
    void invalidateFrom(std::size_t block);

    std::vector<std::shared_ptr<LineBlock>> blocks_;
    // Where each block starts, in lines and in offset; valid for the first validStarts_ blocks.
    mutable std::vector<long> firstLines_;
    mutable std::vector<long> firstOffsets_;
    mutable std::size_t validStarts_ = 0;
    long units_ = 0;
    long lines_ = 0;
};

}  // namespace kestrelle::text_buffer
