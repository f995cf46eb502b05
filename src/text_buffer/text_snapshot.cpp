// SPDX-License-Identifier: MIT
#include "text_buffer/text_snapshot.h"

#include <algorithm>
#include <utility>

namespace kestrelle::text_buffer {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::size_t kMostBytesPerUnit = 3;
// Converted a slice at a time, so that only a slice's worst case is ever written (and so held
// in memory) beyond what the text needs.
constexpr std::size_t kSliceUnits = 4096;

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// A hand-written conversion: the standard library has none left that is not deprecated, and
// one pass that writes into memory sized once is what a text of 100 MiB needs at each save.
void appendSlice(services::SecretText& to, std::u16string_view from) {
    const std::size_t done = to.size();
    to.resize(done + kMostBytesPerUnit * from.size());
    char* out = to.data() + done;
    const char16_t* in = from.data();
    const char16_t* const end = in + from.size();
    while (in < end) {
        const char16_t unit = *in++;
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
        } else if (unit < 0x800) {
            *out++ = static_cast<char>(0xC0 | (unit >> 6));
            *out++ = static_cast<char>(0x80 | (unit & 0x3F));
        } else if (isHighSurrogate(unit) && in < end && isLowSurrogate(*in)) {
            const char32_t code = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (*in++ - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            const char16_t code =
                isHighSurrogate(unit) || isLowSurrogate(unit) ? kReplacement : unit;
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    to.resize(static_cast<std::size_t>(out - to.data()));
}

// What appendSlice writes for the units, give or take one byte for each lone surrogate: each
// unit of a pair counts half of the pair's four bytes.
std::size_t utf8Length(std::u16string_view units) {
    std::size_t bytes = 0;
    for (const char16_t unit : units) {
        bytes += unit < 0x80                                                     ? 1
                 : unit < 0x800 || isHighSurrogate(unit) || isLowSurrogate(unit) ? 2
                                                                                 : 3;
    }
    return bytes;
}

}  // namespace

TextSnapshot::TextSnapshot(std::vector<SharedBlock> blocks) : blocks_(std::move(blocks)) {
    firstLines_.reserve(blocks_.size());
    for (const SharedBlock& block : blocks_) {
        firstLines_.push_back(lines_);
        lines_ += static_cast<long>(block->lines.size());
    }
}

std::u16string_view TextSnapshot::line(long index) const {
    const auto after = std::upper_bound(firstLines_.begin(), firstLines_.end(), index);
    const auto block = static_cast<std::size_t>(after - firstLines_.begin() - 1);
    const Line& line = blocks_[block]->lines[static_cast<std::size_t>(index - firstLines_[block])];
    return {line.data(), line.size()};
}

void appendUtf8(services::SecretText& to, std::u16string_view from) {
    while (!from.empty()) {
        std::size_t units = std::min(kSliceUnits, from.size());
        if (units < from.size() && isHighSurrogate(from[units - 1])) ++units;  // a pair stays whole
        appendSlice(to, from.substr(0, units));
        from.remove_prefix(units);
    }
}

// Sized first, so that the text is written into memory taken once: a text beyond ASCII outgrew
// a guess from its units and was held twice as it moved, and room much beyond it would be wiped
// whole when the text goes.
services::SecretText TextSnapshot::utf8(std::size_t spare) const {
    std::size_t bytes = 0;
    std::size_t lines = 0;
    forEachLine([&](std::u16string_view line) {
        bytes += utf8Length(line);
        ++lines;
    });
    services::SecretText text;
    text.reserve(bytes + lines + spare + kMostBytesPerUnit * kSliceUnits);
    bool first = true;
    forEachLine([&](std::u16string_view line) {
        if (!std::exchange(first, false)) text += '\n';
        appendUtf8(text, line);
    });
    return text;
}

TextSnapshot::Utf8Pieces::Utf8Pieces(TextSnapshot snapshot) : blocks_(std::move(snapshot.blocks_)) {
    for (const SharedBlock& block : blocks_) {
        units_ += static_cast<std::uint64_t>(block->units) + block->lines.size();
    }
    if (units_ > 0) --units_;  // no line end after the last line
    // A slice's worst case beyond a nearly full piece, and its line end.
    piece_.reserve(kPieceBytes + kMostBytesPerUnit * (kSliceUnits + 1) + 1);
    skipEmptyBlocks();
}

void TextSnapshot::Utf8Pieces::skipEmptyBlocks() {
    while (block_ < blocks_.size() && blocks_[block_]->lines.empty()) ++block_;
}

std::optional<std::string_view> TextSnapshot::Utf8Pieces::next() {
    if (block_ == blocks_.size()) return std::nullopt;
    piece_.clear();
    while (block_ < blocks_.size() && piece_.size() < kPieceBytes) {
        const Line& line = blocks_[block_]->lines[line_];
        const std::u16string_view rest =
            std::u16string_view(line.data(), line.size()).substr(column_);
        std::size_t units = std::min(kSliceUnits, rest.size());
        if (units < rest.size() && isHighSurrogate(rest[units - 1])) ++units;  // a pair stays whole
        appendSlice(piece_, rest.substr(0, units));
        column_ += units;
        unitsDone_ += units;
        if (column_ < line.size()) continue;
        // The line is all given: on to the next, with the line end between them.
        column_ = 0;
        if (++line_ == blocks_[block_]->lines.size()) {
            line_ = 0;
            ++block_;
            skipEmptyBlocks();
        }
        if (block_ < blocks_.size()) {
            piece_ += '\n';
            ++unitsDone_;
        }
    }
    return std::string_view(piece_);
}

}  // namespace kestrelle::text_buffer
