// SPDX-License-Identifier: MIT
// A large text is encoded a piece at a time: the pieces make the same file as the text's units
// encoded one by one, and none of them comes near the file's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/iconv_converter.h"
#include "text/text_encoding.h"
#include "text/text_form.h"
#include "text/utf8.h"

namespace kestrelle::text {
namespace {

constexpr std::size_t kTextBytes = std::size_t{6} << 20;
constexpr std::size_t kLargestPiece = std::size_t{1} << 20;  // a sixth of the text

// What the pieces came to, without keeping them.
struct Received {
    std::size_t size = 0;
    std::size_t largestPiece = 0;
    std::size_t hash = 0;
    std::string all;  // compared by size and hash, so that a failure prints no megabytes
};

void take(Received& received, std::string_view piece) {
    received.size += piece.size();
    received.largestPiece = std::max(received.largestPiece, piece.size());
    received.all.append(piece);
}

std::size_t hashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

// The text's unit, `times` over, as one file; the unit's file is made alone, in one piece.
std::string unitFile(const std::string& unit, const TextForm& form, std::size_t times) {
    TextForm bare = form;
    bare.byteOrderMark = false;
    const std::string once = encodeText(unit, bare).bytes;
    std::string file = encodeText("", form).bytes;  // the mark alone
    file.reserve(file.size() + once.size() * times);
    for (std::size_t i = 0; i < times; ++i) file += once;
    return file;
}

TEST(EncodingInPieces, ALargeTextMakesTheSameFileInPiecesFarSmallerThanIt) {
    std::string keptCr;
    appendUtf8(keptCr, kKeptCarriageReturn);
    // Units whose characters of two, three and four bytes and kept CRs fall across the pieces'
    // ends; the long line has no line end to end a piece at.
    const std::string accented =
        "caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80 na\xC3\xAF"
        "ve\n";
    const std::string westEuropean =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC \xC3\xA0 bient\xC3\xB4t\n";
    const std::string mixedLine = "one" + keptCr + "\ntwo\n";
    const std::string longLine =
        "\xC3\xA9"
        "ab" +
        keptCr + "c";
    const struct {
        const char* what;
        std::string unit;
        TextForm form;
    } rows[] = {
        {"UTF-8, CR LF", accented, {}},
        {"UTF-8 with its mark, LF", accented, {.byteOrderMark = true, .lineEnd = LineEnd::Lf}},
        {"UTF-8, mixed line ends", mixedLine, {.lineEnd = LineEnd::Mixed}},
        {"UTF-16LE with its mark, CR LF",
         accented,
         {.encoding = std::string(kUtf16LittleEndian), .byteOrderMark = true}},
        {"UTF-16BE, CR",
         accented,
         {.encoding = std::string(kUtf16BigEndian), .lineEnd = LineEnd::Cr}},
        {"UTF-16LE, mixed line ends",
         mixedLine,
         {.encoding = std::string(kUtf16LittleEndian), .lineEnd = LineEnd::Mixed}},
        {"Windows-1252", westEuropean, {.encoding = std::string(kWindows1252)}},
        {"ISO-8859-15", westEuropean, {.encoding = "ISO-8859-15"}},
        {"UTF-8, one long line of kept CRs", longLine, {.invalidBytesKept = true}},
        {"UTF-16LE, one long line", longLine, {.encoding = std::string(kUtf16LittleEndian)}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t times = kTextBytes / row.unit.size();
        std::string text;
        text.reserve(row.unit.size() * times);
        for (std::size_t i = 0; i < times; ++i) text += row.unit;
        const std::string expected = unitFile(row.unit, row.form, times);

        Received received;
        const auto unencodable = encodeTextInPieces(
            text, row.form,
            [&received](std::string_view piece, std::size_t) { take(received, piece); });

        EXPECT_FALSE(unencodable);
        EXPECT_EQ(received.size, expected.size());
        EXPECT_EQ(hashOf(received.all), hashOf(expected));
        EXPECT_LE(received.largestPiece, kLargestPiece);
    }
}

// UTF-16 is written without iconv: it must be what iconv writes, for every kind of character.
TEST(EncodingInPieces, Utf16IsWhatIconvMakesOfTheSameText) {
    std::string unit;
    for (const char32_t codePoint :
         {U'a', U'\n', U'\u00E9', U'\u07FF', U'\u0800', U'\u20AC', U'\uD7FF', U'\uE000', U'\uEF0D',
          U'\uFFFD', U'\U00010000', U'\U0001F600', U'\U0010FFFF'}) {
        appendUtf8(unit, codePoint);
    }
    std::string text;
    while (text.size() < (std::size_t{1} << 20)) text += unit;
    for (const std::string_view encoding : {kUtf16LittleEndian, kUtf16BigEndian}) {
        SCOPED_TRACE(encoding);
        std::optional<IconvConverter> iconv = IconvConverter::fromUtf8To(std::string(encoding));
        ASSERT_TRUE(iconv);
        const std::string expected = iconv->convertAll(text).bytes;
        const std::string written =
            encodeText(text, {.encoding = std::string(encoding), .lineEnd = LineEnd::Lf}).bytes;
        EXPECT_EQ(written.size(), expected.size());
        EXPECT_EQ(hashOf(written), hashOf(expected));
    }
}

// A character found in a later piece is named with its line counted over every piece before.
TEST(EncodingInPieces, ACharacterThatDoesNotFitIsNamedWithItsLineAcrossPieces) {
    const std::string line = "caf\xC3\xA9\n";
    const std::size_t lines = (std::size_t{3} << 20) / line.size();
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) text += line;
    text += "to \xE2\x86\x92";
    for (const char* encoding : {"WINDOWS-1252", "ISO-8859-1"}) {
        SCOPED_TRACE(encoding);
        const auto unencodable =
            encodeTextInPieces(text, {.encoding = encoding}, [](std::string_view, std::size_t) {});
        ASSERT_TRUE(unencodable);
        EXPECT_EQ(unencodable->codePoint, 0x2192U);
        EXPECT_EQ(unencodable->line, lines + 1);
    }
}

}  // namespace
}  // namespace kestrelle::text
