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

// Mixed: each line end as the file had it. The text's "\n" is a LF, and each CR in it stands as
// the kept-byte character of 0x0D, which breaks no line on screen: CR LF and LF in one file,
// or a file that is not text, go back as they came.
enum class LineEnd { CrLf, Lf, Cr, Mixed };

// What Open learned of a plain-text file's bytes, so that Save can write its text back in the
// same form. The default is a new document's: UTF-8 without a byte order mark, CR LF line ends.
struct TextForm {
    std::string encoding{kUtf8};  // in iconv's spelling
    bool byteOrderMark = false;   // UTF-8 or UTF-16 that began with its byte order mark
    LineEnd lineEnd = LineEnd::CrLf;
    // UTF-8 with bytes that are no UTF-8 (or, in a file that is not text, no text), kept in
    // the text as kept-byte characters.
    bool invalidBytesKept = false;

    bool operator==(const TextForm&) const = default;
};

// The line end that ends most lines of the text. CR LF when the text has none, or on a tie
// with it.
LineEnd mostFrequentLineEnd(std::string_view text);
// The line end of the text's lines, Mixed when they end in more than one kind.
LineEnd lineEndOf(std::string_view text);
// The text with each CR as the kept-byte character that stands for it in a Mixed text, as a
// std::string or a services::SecretText.
template <typename Text = std::string>
Text withKeptCarriageReturns(std::string_view text);

// A byte that is no UTF-8 (0x80 to 0xFF), or in a file that is not text no text (a NUL, a
// control, a CR of a Mixed text), stands in the text as one character of the private-use range
// U+EF00 to U+EFFF, byte 0xNN as U+EFNN: the range MirBSD's OPTU-8 uses for the same purpose.
// The text stays valid UTF-8, every control keeps the character through edits, and the encoder
// writes the byte back. Controls show it as shownKeptByte() gives.
inline constexpr char32_t kFirstKeptByte = 0xEF00;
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
inline constexpr char32_t kKeptCarriageReturn = 0xEF0D;
// A kept CR shows as the symbol for it, at the end of a CR LF line of a Mixed text; any other
// kept byte as U+FFFD.
constexpr char32_t shownKeptByte(char32_t kept) {
    return kept == kKeptCarriageReturn ? U'\u240D' : U'\uFFFD';
}

// True when the text of that form may hold kept-byte characters.
constexpr bool holdsKeptBytes(const TextForm& form) {
    return form.invalidBytesKept || form.lineEnd == LineEnd::Mixed;
}

}  // namespace kestrelle::text
