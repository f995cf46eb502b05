// SPDX-License-Identifier: MIT
#include "platform/rich_text/utf8.h"

#include <cstdint>

namespace kestrelle::platform::rich_text {

namespace {

// Encodes single code points as UTF-8 and checks whether bytes are well formed. Both refuse
// surrogates and values past U+10FFFF, but the encoder writes the replacement character instead,
// while the checker rejects the whole input.
bool isSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

void appendUtf8(std::string& text, char32_t codePoint) {
    // Done before the length is chosen, so that the replacement takes the three-byte branch.
    if (isSurrogate(codePoint) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // The lead carries the upper 5 bits and the next byte the lower 6: U+00E9 gives 0xC3 0xA9.
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            // Reached by a stray continuation byte, by 0xC0 and 0xC1, which could only begin
            // overlong ASCII, and by 0xF5 and above.
            return false;
        }
        // Must come before the loop, which reads length - 1 bytes after the lead; a sequence cut
        // short is refused.
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (!isContinuation(next)) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The lead alone does not settle it: 0xE0 0x80 0x80 decodes to 0, below 0x800, and 0xED
        // 0xA0 0x80 to the surrogate 0xD800.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (codePoint < smallest || codePoint > 0x10FFFF || isSurrogate(codePoint)) return false;
        i += length;
    }
    return true;
}

}  // namespace kestrelle::platform::rich_text
