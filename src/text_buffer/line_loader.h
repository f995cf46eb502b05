// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "text_buffer/line_blocks.h"

namespace kestrelle::text_buffer {

// Splits a text handed over in pieces into lines at CR LF, LF and a lone CR, a CR LF split
// between two pieces included, and gathers them into blocks.
class LineLoader {
public:
    void append(std::u16string_view piece);
    // The lines read; the last one ends where the text ends.
    LineBlocks finish();

private:
    void endLine();

    std::vector<std::shared_ptr<LineBlock>> blocks_;
    Line line_;
    bool afterCarriageReturn_ = false;
};

// The lines of a whole text, split as LineLoader splits them.
LineBlocks linesOf(std::u16string_view text);

}  // namespace kestrelle::text_buffer
