// SPDX-License-Identifier: MIT
#include "text_buffer/line_blocks.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kestrelle::text_buffer {

namespace {

// Lines, moved when the block is this buffer's alone, copied when a snapshot shares it.
void takeLines(std::shared_ptr<LineBlock>& block, Lines& into, long from, long to) {
    // The block comes by reference so that this call adds no owner of its own: a count of 1 means
    // that no snapshot holds it. Moved lines stay in the block as emptied strings, so its line
    // count still holds for a second call on the same block, as replaceLines makes.
    if (block.use_count() == 1) {
        std::move(block->lines.begin() + from, block->lines.begin() + to, std::back_inserter(into));
    } else {
        std::copy(block->lines.begin() + from, block->lines.begin() + to, std::back_inserter(into));
    }
}

std::shared_ptr<LineBlock> blockOf(Lines::iterator from, Lines::iterator to) {
    auto block = std::make_shared<LineBlock>();
    // The exact room is taken first, so the lines go in without the vector growing.
    block->lines.reserve(static_cast<std::size_t>(to - from));
    std::move(from, to, std::back_inserter(block->lines));
    // Line ends are left out of units; characters() adds one for each line.
    for (const Line& line : block->lines) block->units += static_cast<long>(line.size());
    return block;
}

}  // namespace

LineBlocks::LineBlocks() {
    auto block = std::make_shared<LineBlock>();
    // One empty line, not zero blocks: find and the clamps count on lines_ being at least 1.
    block->lines.emplace_back();
    blocks_.push_back(std::move(block));
    lines_ = 1;
}

LineBlocks::LineBlocks(std::vector<std::shared_ptr<LineBlock>> blocks)
    : blocks_(std::move(blocks)) {
    // An empty block would start at the same line and offset as the block after it, and one at the
    // end would start past the last line, so none is let in.
    std::erase_if(blocks_, [](const auto& block) { return block->lines.empty(); });
    // With no lines left, the text becomes the one empty line of the default constructor, whose
    // counts are already right.
    if (blocks_.empty()) {
        *this = LineBlocks();
        return;
    }
    for (const auto& block : blocks_) {
        units_ += block->units;
        lines_ += static_cast<long>(block->lines.size());
    }
}

long LineBlocks::lineCount() const {
    return lines_;
}

long LineBlocks::length() const {
    // A separator stands between lines, not after the last: "ab" and "c" hold 3 units in 2 lines,
    // so the length is 3 + 2 - 1 = 4.
    return units_ + lines_ - 1;
}

void LineBlocks::refreshStarts() const {
    if (validStarts_ == blocks_.size()) return;
    firstLines_.resize(blocks_.size());
    firstOffsets_.resize(blocks_.size());
    long line = 0;
    long offset = 0;
    if (validStarts_ > 0) {
        const std::size_t last = validStarts_ - 1;
        line = firstLines_[last] + static_cast<long>(blocks_[last]->lines.size());
        offset = firstOffsets_[last] + blocks_[last]->characters();
    }
    for (std::size_t b = validStarts_; b < blocks_.size(); ++b) {
        firstLines_[b] = line;
        firstOffsets_[b] = offset;
        line += static_cast<long>(blocks_[b]->lines.size());
        offset += blocks_[b]->characters();
    }
    validStarts_ = blocks_.size();
}

void LineBlocks::invalidateFrom(std::size_t block) {
    // Only ever lowered here, so several edits between two lookups keep the earliest changed
    // block.
    validStarts_ = std::min(validStarts_, block);
}

LineBlocks::Found LineBlocks::find(long line) const {
    refreshStarts();
    line = std::clamp(line, 0L, lines_ - 1);
    const auto after = std::upper_bound(firstLines_.begin(), firstLines_.end(), line);
    const auto block = static_cast<std::size_t>(after - firstLines_.begin() - 1);
    return {block, line - firstLines_[block]};
}

std::u16string_view LineBlocks::line(long index) const {
    const Found found = find(index);
    const Line& line = blocks_[found.block]->lines[static_cast<std::size_t>(found.index)];
    // The view points into the line's own storage, so it must not be used after an edit that
    // changes or moves that line.
    return {line.data(), line.size()};
}

TextPosition LineBlocks::clamped(TextPosition position) const {
    // The line is clamped first, because the column's limit is the length of the line that
    // results.
    position.line = std::clamp(position.line, 0L, lines_ - 1);
    position.column =
        std::clamp(position.column, 0L, static_cast<long>(line(position.line).size()));
    return position;
}

long LineBlocks::offsetOf(TextPosition position) const {
    position = clamped(position);
    const Found found = find(position.line);
    const LineBlock& block = *blocks_[found.block];
    // Read after find, which brings the block starts up to date; the lines before this one in the
    // block are then added, each with its line end.
    long offset = firstOffsets_[found.block];
    for (long i = 0; i < found.index; ++i) {
        offset += static_cast<long>(block.lines[static_cast<std::size_t>(i)].size()) + 1;
    }
    return offset + position.column;
}

TextPosition LineBlocks::positionOf(long offset) const {
    refreshStarts();
    offset = std::clamp(offset, 0L, length());
    const auto after = std::upper_bound(firstOffsets_.begin(), firstOffsets_.end(), offset);
    const auto b = static_cast<std::size_t>(after - firstOffsets_.begin() - 1);
    const LineBlock& block = *blocks_[b];
    long at = firstOffsets_[b];
    long index = 0;
    for (; index + 1 < static_cast<long>(block.lines.size()); ++index) {
        const long next =
            at + static_cast<long>(block.lines[static_cast<std::size_t>(index)].size()) + 1;
        if (next > offset) break;
        at = next;
    }
    return {firstLines_[b] + index, offset - at};
}

LineBlock& LineBlocks::writable(std::size_t block) {
    // A snapshot keeps the old block while the copy takes its slot here. The copy has the same
    // lines and units, so counts and starts stay right until the caller changes it.
    if (blocks_[block].use_count() != 1) {
        blocks_[block] = std::make_shared<LineBlock>(*blocks_[block]);
    }
    return *blocks_[block];
}

// The text must hold no line end, and column and count must lie within the line: the unit counts
// change by the count as given. splice sees to both.
void LineBlocks::replaceInLine(long index, long column, long count, std::u16string_view text) {
    const Found found = find(index);
    LineBlock& block = writable(found.block);
    Line& line = block.lines[static_cast<std::size_t>(found.index)];
    line.replace(static_cast<std::size_t>(column), static_cast<std::size_t>(count), text.data(),
                 text.size());
    const long change = static_cast<long>(text.size()) - count;
    block.units += change;
    units_ += change;
    // The block's own start stays where it was; only the offsets of the blocks after it move.
    invalidateFrom(found.block + 1);
}

// The blocks that hold the lines are made anew from their lines and the replacement; a run
// of blocks that grows past twice a block's lines is cut into blocks of kBlockLines.
void LineBlocks::replaceLines(long first, long count, Lines replacement) {
    const auto added = static_cast<long>(replacement.size());
    const Found start = find(first);
    // With a count of 0 nothing is dropped: the start block is split before `first` and the
    // replacement goes between the halves.
    const Found end = count > 0 ? find(first + count - 1) : start;
    Lines lines;
    long removedUnits = 0;
    for (std::size_t b = start.block; b <= end.block; ++b) {
        const LineBlock& block = *blocks_[b];
        const long from = b == start.block ? start.index : 0;
        const long to = b == end.block ? (count > 0 ? end.index + 1 : start.index)
                                       : static_cast<long>(block.lines.size());
        // The whole block's units are taken off, kept lines included, because those lines are
        // counted again in the blocks made below.
        removedUnits += block.units;
        if (b == start.block) takeLines(blocks_[b], lines, 0, from);
        if (b == start.block) {
            for (Line& line : replacement) {
                lines.push_back(std::move(line));
            }
        }
        takeLines(blocks_[b], lines, to, static_cast<long>(block.lines.size()));
    }
    std::vector<std::shared_ptr<LineBlock>> made;
    // Up to 128 lines stay one block, so that small insertions don't cut it each time. 150 lines
    // become blocks of 64, 64 and 22.
    if (static_cast<long>(lines.size()) <= 2 * kBlockLines) {
        if (!lines.empty()) made.push_back(blockOf(lines.begin(), lines.end()));
    } else {
        for (auto at = lines.begin(); at != lines.end();) {
            const auto step = std::min<long>(kBlockLines, lines.end() - at);
            made.push_back(blockOf(at, at + step));
            at += step;
        }
    }
    long madeUnits = 0;
    for (const auto& block : made) madeUnits += block->units;
    const auto startAt = blocks_.begin() + static_cast<long>(start.block);
    blocks_.erase(startAt, blocks_.begin() + static_cast<long>(end.block) + 1);
    // The place is worked out again, since erasing invalidates iterators from that point on.
    blocks_.insert(blocks_.begin() + static_cast<long>(start.block), made.begin(), made.end());
    units_ += madeUnits - removedUnits;
    lines_ += added - count;
    invalidateFrom(start.block);
    // Reached when every line was removed and none put in: back to one empty line.
    if (blocks_.empty()) *this = LineBlocks();
}

std::vector<SharedBlock> LineBlocks::share() const {
    // Each pointer copied raises its block's use count, which is what makes later edits copy the
    // block before changing it.
    return {blocks_.begin(), blocks_.end()};
}

}  // namespace kestrelle::text_buffer
