// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrelle::text {

// The names under which the decoder reports the encodings it reads by itself; others come
// from the encoding detector, in iconv's spelling ("ISO-8859-1", "BIG5").
inline constexpr std::string_view kUtf8 = "UTF-8";
inline constexpr std::string_view kUtf16LittleEndian = "UTF-16LE";
inline constexpr std::string_view kUtf16BigEndian = "UTF-16BE";
inline constexpr std::string_view kWindows1252 = "WINDOWS-1252";

enum class LineEnd { CrLf, Lf, Cr };

// What Open learned of a plain-text file's bytes, so that Save can write its text back in the
// same form. The default is a new document's: UTF-8 without a byte order mark, CR LF line ends.
struct TextForm {
    std::string encoding{kUtf8};  // in iconv's spelling
    bool byteOrderMark = false;   // UTF-8 or UTF-16 that began with its byte order mark
    LineEnd lineEnd = LineEnd::CrLf;
    // UTF-8 with a few bytes that are no UTF-8, kept in the text as kept-byte characters.
    bool invalidBytesKept = false;

    bool operator==(const TextForm&) const = default;
};

// The line end that ends most lines of the text: a file of mixed ends goes back with one kind.
// CR LF when the text has none, or on a tie with it.
LineEnd mostFrequentLineEnd(std::string_view text);

// A byte that is no UTF-8 (0x80 to 0xFF; ASCII always is) stands in the text as one character
// of the private-use range U+EF80 to U+EFFF, byte 0xNN as U+EFNN: the range MirBSD's OPTU-8
// uses for the same purpose. The text stays valid UTF-8, every control keeps the character
// through edits, and the encoder writes the byte back. Controls show it as U+FFFD.
inline constexpr char32_t kFirstKeptByte = 0xEF80;
inline constexpr char32_t kLastKeptByte = 0xEFFF;

constexpr bool isKeptByte(char32_t codePoint) {
    return codePoint >= kFirstKeptByte && codePoint <= kLastKeptByte;
}
constexpr char32_t keptByteCharacter(unsigned char byte) {
    return 0xEF00 + byte;
}
constexpr unsigned char keptByteValue(char32_t codePoint) {
    return static_cast<unsigned char>(codePoint - 0xEF00);
}

}  // namespace kestrelle::text
