// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/secret_text.h"
#include "text_buffer/line_blocks.h"

namespace kestrelle::text_buffer {

// The text as it was when taken, whatever the buffer does next: its blocks shared, taken in
// the time of copying one pointer a block, and readable on any thread.
class TextSnapshot {
public:
    explicit TextSnapshot(std::vector<SharedBlock> blocks) : blocks_(std::move(blocks)) {}

    long lineCount() const;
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

private:
    std::vector<SharedBlock> blocks_;
};

// Appends UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
void appendUtf8(services::SecretText& to, std::u16string_view from);

}  // namespace kestrelle::text_buffer
