// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/secret_text.h"
#include "text/text_pieces.h"
#include "text_buffer/line_blocks.h"

namespace kestrelle::text_buffer {

// The text as it was when taken, whatever the buffer does next: its blocks shared, taken in
// the time of copying one pointer a block, and readable on any thread.
class TextSnapshot {
public:
    explicit TextSnapshot(std::vector<SharedBlock> blocks);

    long lineCount() const { return lines_; }
    // A line, found in log(blocks), as a search that starts anywhere reads them.
    std::u16string_view line(long index) const;
    // Calls `visit` with each line in order.
    template <typename Visit>
    void forEachLine(Visit&& visit) const {
        for (const SharedBlock& block : blocks_) {
            for (const Line& line : block->lines)
                visit(std::u16string_view(line.data(), line.size()));
        }
    }
    // The text as UTF-8, one '\n' between lines, with room reserved for `spare` more bytes.
    services::SecretText utf8(std::size_t spare) const;

    class Utf8Pieces;

private:
    std::vector<SharedBlock> blocks_;
    std::vector<long> firstLines_;  // where each block starts
    long lines_ = 0;
};

// The same UTF-8 as TextSnapshot::utf8, a piece of about kPieceBytes at a time made into one
// buffer that every piece uses again (and that wipes itself), so that Save never holds the
// whole text beside the document. A piece may end inside a line, never inside a character.
// Its progress counts UTF-16 units, one for each line end, which need no pass over the text.
class TextSnapshot::Utf8Pieces final : public text::TextPieces {
public:
    static constexpr std::size_t kPieceBytes = 128 * 1024;

    explicit Utf8Pieces(TextSnapshot snapshot);

    // An empty text is one empty piece.
    std::optional<std::string_view> next() override;
    std::uint64_t done() const override { return unitsDone_; }
    std::uint64_t total() const override { return units_; }

private:
    void skipEmptyBlocks();

    std::vector<SharedBlock> blocks_;
    std::size_t block_ = 0;
    std::size_t line_ = 0;    // within its block
    std::size_t column_ = 0;  // units of that line given already
    std::uint64_t unitsDone_ = 0;
    std::uint64_t units_ = 0;
    services::SecretText piece_;
};

// Appends UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
void appendUtf8(services::SecretText& to, std::u16string_view from);

}  // namespace kestrelle::text_buffer
