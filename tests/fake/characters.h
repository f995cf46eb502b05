// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <string_view>

namespace kestrelle::fake {

// Controls count characters, not bytes: a UTF-8 sequence counts once.
inline bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

inline long characterCount(std::string_view text) {
    return static_cast<long>(std::count_if(text.begin(), text.end(), startsCharacter));
}

// The byte offset at which the character numbered `characters` (from 0) starts; the text's
// size when it has no more characters.
inline std::size_t byteOffset(std::string_view text, long characters) {
    long taken = 0;
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (startsCharacter(text[offset]) && taken++ == characters) return offset;
    }
    return text.size();
}

}  // namespace kestrelle::fake
