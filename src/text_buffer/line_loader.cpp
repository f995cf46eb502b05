// SPDX-License-Identifier: MIT
#include "text_buffer/line_loader.h"

#include <utility>

namespace kestrelle::text_buffer {

void LineLoader::endLine() {
    // A new block is begun for the first line and whenever the last block has its 64 lines.
    if (blocks_.empty() ||
        static_cast<long>(blocks_.back()->lines.size()) == LineBlocks::kBlockLines) {
        blocks_.push_back(std::make_shared<LineBlock>());
        blocks_.back()->lines.reserve(LineBlocks::kBlockLines);
    }
    LineBlock& block = *blocks_.back();
    block.units += static_cast<long>(line_.size());
    block.lines.push_back(std::move(line_));
    // A moved-from string has no promised content, so the next line starts from a fresh one.
    line_ = Line();
}

void LineLoader::append(std::u16string_view piece) {
    std::size_t at = 0;
    // An empty piece leaves the flag set: "a\r", "" and "\nb" still give the two lines "a" and
    // "b".
    if (afterCarriageReturn_ && !piece.empty()) {
        afterCarriageReturn_ = false;
        if (piece.front() == u'\n') at = 1;  // the CR that ended the last piece had its LF here
    }
    while (at < piece.size()) {
        const std::size_t end = piece.find_first_of(u"\r\n", at);
        if (end == std::u16string_view::npos) {
            // No line end yet, so the rest waits in line_ for the next piece or for finish.
            line_.append(piece.substr(at));
            return;
        }
        line_.append(piece.substr(at, end - at));
        endLine();
        at = end + 1;
        if (piece[end] == u'\r') {
            if (at == piece.size()) {
                afterCarriageReturn_ = true;
            } else if (piece[at] == u'\n') {
                ++at;
            }
        }
    }
}

LineBlocks LineLoader::finish() {
    // Done even when line_ is empty: "a\n" gives "a" and an empty line, and an empty text gives
    // one empty line.
    endLine();
    afterCarriageReturn_ = false;
    return LineBlocks(std::exchange(blocks_, {}));
}

LineBlocks linesOf(std::u16string_view text) {
    LineLoader loader;
    loader.append(text);
    return loader.finish();
}

}  // namespace kestrelle::text_buffer
