// SPDX-License-Identifier: MIT
// A large text is encoded a piece at a time: the pieces make the same file as the text's units
// encoded one by one, and none of them comes near the file's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/iconv_converter.h"
#include "text/text_encoding.h"
#include "text/text_form.h"
#include "text/text_pieces.h"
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
    const services::SecretText once = encodeText(unit, bare).bytes;
    std::string file(encodeText("", form).bytes);  // the mark alone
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

// The text given in the pieces between the cuts, as a document's snapshot gives it: a piece may
// end anywhere.
class CutText final : public TextPieces {
public:
    CutText(std::string_view text, std::vector<std::size_t> cuts)
        : text_(text), cuts_(std::move(cuts)) {
        cuts_.push_back(text.size());
    }

    std::optional<std::string_view> next() override {
        if (given_ == cuts_.size()) return std::nullopt;
        const std::size_t from = given_ == 0 ? 0 : cuts_[given_ - 1];
        return text_.substr(from, cuts_[given_++] - from);
    }
    std::uint64_t done() const override { return given_ == 0 ? 0 : cuts_[given_ - 1]; }
    std::uint64_t total() const override { return text_.size(); }

private:
    std::string_view text_;
    std::vector<std::size_t> cuts_;
    std::size_t given_ = 0;
};

std::string fileOfPieces(TextPieces& pieces, const TextForm& form) {
    std::string file;
    EXPECT_FALSE(encodeTextInPieces(
        pieces, form, [&file](std::string_view bytes, std::uint64_t) { file.append(bytes); }));
    return file;
}

// Wherever the pieces end, inside a character of two, three or four bytes, between a kept CR
// and its LF, or in an empty piece, the file is the one the whole text makes.
TEST(EncodingInPieces, PiecesThatEndAnywhereMakeTheFileOfTheWholeText) {
    std::string keptCr;
    appendUtf8(keptCr, kKeptCarriageReturn);
    std::string keptFf;
    appendUtf8(keptFf, keptByteCharacter(0xFF));
    const std::string text = "caf\xC3\xA9" + keptCr + "\n\xE2\x82\xAC" + keptFf +
                             "\xF0\x9F\x98\x80" + keptCr + keptCr + "\n\nna\xC3\xAF" + "ve" +
                             keptCr;
    const std::string westEuropean = "Gr\xC3\xBC\xC3\x9F" + keptCr + "\n\xE2\x82\xAC \xC3\xA0\n";
    const struct {
        const char* what;
        const std::string& text;
        TextForm form;
    } rows[] = {
        {"UTF-8 with kept bytes, CR LF", text, {.invalidBytesKept = true}},
        {"UTF-8 with its mark, LF", text, {.byteOrderMark = true, .lineEnd = LineEnd::Lf}},
        {"UTF-8, mixed line ends", text, {.lineEnd = LineEnd::Mixed}},
        {"UTF-16LE with its mark, CR LF",
         text,
         {.encoding = std::string(kUtf16LittleEndian), .byteOrderMark = true}},
        {"UTF-16BE, mixed line ends",
         text,
         {.encoding = std::string(kUtf16BigEndian), .lineEnd = LineEnd::Mixed}},
        {"Windows-1252, CR",
         westEuropean,
         {.encoding = std::string(kWindows1252), .lineEnd = LineEnd::Cr}},
        {"ISO-8859-15, mixed line ends",
         westEuropean,
         {.encoding = "ISO-8859-15", .lineEnd = LineEnd::Mixed}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string whole(encodeText(row.text, row.form).bytes);
        std::vector<std::size_t> eachByte;
        for (std::size_t cut = 1; cut < row.text.size(); ++cut) eachByte.push_back(cut);
        CutText bytes(row.text, eachByte);
        EXPECT_EQ(fileOfPieces(bytes, row.form), whole) << "a byte a piece";
        for (std::size_t cut = 0; cut <= row.text.size(); ++cut) {
            CutText halves(row.text, {cut, cut});  // an empty piece at the cut
            EXPECT_EQ(fileOfPieces(halves, row.form), whole) << "cut at " << cut;
        }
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
        const services::SecretText written =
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
    const std::string_view small = "caf\xC3\xA9\n\nto \xE2\x86\x92";
    std::vector<std::size_t> eachByte;
    for (std::size_t cut = 1; cut < small.size(); ++cut) eachByte.push_back(cut);
    CutText bytes(small, eachByte);
    const auto unencodable = encodeTextInPieces(bytes, {.encoding = std::string(kWindows1252)},
                                                [](std::string_view, std::uint64_t) {});
    ASSERT_TRUE(unencodable);
    EXPECT_EQ(unencodable->codePoint, 0x2192U);
    EXPECT_EQ(unencodable->line, 3U);
}

}  // namespace
}  // namespace kestrelle::text
