// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "text/utf8.h"

namespace kestrelle::fake {

// Controls count characters, not bytes: a UTF-8 sequence counts once.
inline long characterCount(std::string_view text) {
    return static_cast<long>(text::countCodePoints(text));
}

// The byte offset at which the character numbered `characters` (from 0) starts; the text's
// size when it has no more characters.
inline std::size_t byteOffset(std::string_view text, long characters) {
    return text::offsetOfCodePoint(text, static_cast<std::size_t>(characters));
}

}  // namespace kestrelle::fake
