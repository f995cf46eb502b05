// SPDX-License-Identifier: MIT
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "services/secret_text.h"

namespace kestrelle::text {

namespace {

// Encodes, checks, repairs, measures and cuts UTF-8. sequenceLength alone judges what is well
// formed: isValidUtf8 fails at its first 0, while toValidUtf8 writes U+FFFD for that byte and goes
// on. Both skip runs of ASCII by asciiPrefix first, so sequenceLength sees only leads from 0x80 up
// there. The functions that count and cut look at continuation bits alone, and codePointOf checks
// nothing, so their results hold only for text that is already valid.
constexpr std::uint64_t kHighBitOfEachByte = 0x8080808080808080;

bool isSurrogate(char32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the run of ASCII at the start of the bytes, read a word at a time: runs of
// ASCII are most of most texts.
std::size_t asciiPrefix(std::string_view bytes) {
    std::size_t at = 0;
    while (bytes.size() - at >= sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        // memcpy, since the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + at, sizeof word);
        // Some byte of this word is 0x80 or more; the loop below finds which, so the machine's
        // byte order does not matter.
        if ((word & kHighBitOfEachByte) != 0) break;
        at += sizeof word;
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
    return at;
}

}  // namespace

template <typename Text>
void appendUtf8(Text& text, char32_t codePoint) {
    if (isSurrogate(codePoint) || codePoint > 0x10FFFF) codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        text.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // U+20AC, for example, becomes 0xE2 0x82 0xAC.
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

std::size_t sequenceLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The size is checked before the byte is read, so a sequence cut off by the end gives 0.
    const auto continues = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < bytes.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;  // no surrogate
        return continues(1, low, high) && continues(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong form
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
        return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
    }
    // What is left is a continuation byte without a lead, 0xC0 or 0xC1 (which could only start
    // overlong forms), or 0xF5 and up.
    return 0;
}

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        bytes.remove_prefix(asciiPrefix(bytes));
        if (bytes.empty()) break;
        const std::size_t length = sequenceLength(bytes);
        if (length == 0) return false;
        bytes.remove_prefix(length);
    }
    return true;
}

template <typename Text>
Text toValidUtf8(std::string_view bytes) {
    Text text;
    // Only a first guess: each replaced byte grows to three.
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t ascii = asciiPrefix(bytes);
        text.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (bytes.empty()) break;
        const std::size_t length = sequenceLength(bytes);
        if (length == 0) {
            appendUtf8(text, kReplacementCharacter);
            // Only one byte goes, so that good text right after a broken sequence is kept: 0xE2
            // 0x82 0x41 gives U+FFFD twice, then "A".
            bytes.remove_prefix(1);
        } else {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return text;
}

// The templates are defined in this file only, so each text type used elsewhere needs its
// instantiation here to link.
template void appendUtf8(std::string&, char32_t);
template void appendUtf8(services::SecretText&, char32_t);
template std::string toValidUtf8(std::string_view);
template services::SecretText toValidUtf8(std::string_view);

std::string_view utf8Prefix(std::string_view utf8, std::size_t bytes) {
    // Past this line utf8[bytes] exists. It is the first byte left out, and when it is a
    // continuation byte the cut falls inside a character: 0xC3 0xA9 cut at 1 goes back to 0.
    if (utf8.size() <= bytes) return utf8;
    while (bytes > 0 && isContinuation(static_cast<unsigned char>(utf8[bytes]))) --bytes;
    return utf8.substr(0, bytes);
}

std::size_t countCodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return !isContinuation(static_cast<unsigned char>(byte));
    }));
}

std::size_t offsetOfCodePoint(std::string_view utf8, std::size_t index) {
    std::size_t taken = 0;
    for (std::size_t offset = 0; offset < utf8.size(); ++offset) {
        // The && keeps continuation bytes from raising taken: with index 2 in "a", 0xC3 0xA9, "b",
        // offsets 0 and 1 count, 2 does not, and 3 is returned.
        if (!isContinuation(static_cast<unsigned char>(utf8[offset])) && taken++ == index) {
            return offset;
        }
    }
    return utf8.size();
}

char32_t codePointOf(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    switch (sequence.size()) {
        case 1:
            return byte(0);
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        // Any other size is read as four bytes, so the sequence must not be empty.
        default:
            return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
                   (byte(3) & 0x3F);
    }
}

}  // namespace kestrelle::text
