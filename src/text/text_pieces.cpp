// SPDX-License-Identifier: MIT
#include "text/text_pieces.h"

namespace kestrelle::text {

// Cuts the text into consecutive views of at most 128 KiB, copying nothing, until done_ reaches
// its size.
std::optional<std::string_view> WholeTextPieces::next() {
    if (given_ && done_ == text_.size()) return std::nullopt;
    given_ = true;
    const std::string_view piece = text_.substr(done_, kPieceBytes);
    done_ += piece.size();
    return piece;
}

}  // namespace kestrelle::text
