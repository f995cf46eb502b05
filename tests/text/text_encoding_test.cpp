// SPDX-License-Identifier: MIT
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "text/decoded_document.h"
#include "text/text_decoding.h"
#include "text/utf8.h"

namespace kestrelle::text {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// UTF-8 that takes 5,000 bytes: "é" and ASCII, one line in ten.
std::string frenchUtf8() {
    // The phrase is 22 bytes long, so the loop stops at 227 copies, 4,994 bytes. The cut to 4,990
    // drops the last "ée" and its line end and leaves the text ending in "brûl", whole characters
    // only. Tests that append or insert bad bytes rely on that: the text itself adds none.
    std::string text;
    // The literal is split before the "e" because a hex escape takes every hex digit that follows
    // it: "\xA9e" would be read as one escape.
    while (text.size() < 4990)
        text +=
            "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
            "e\n";
    return text.substr(0, 4990);
}

// Each row is read twice: once for the kind that occurs most, once for the kind of the whole text,
// which is Mixed as soon as two kinds occur. "a\r\r\nb\r" holds CR, CR LF and CR, so Cr leads by
// two to one and the whole is Mixed. Text without a line end counts as CrLf in both. In
// "a\n\rb\n\r" LF and CR tie at two, and Lf wins.
TEST(LineEnds, TheMostFrequentKindIsTheFilesCrLfWinsTiesAndTwoKindsAreMixed) {
    const struct {
        const char* text;
        LineEnd mostFrequent;
        LineEnd whole;
    } rows[] = {
        {"", LineEnd::CrLf, LineEnd::CrLf},
        {"one line", LineEnd::CrLf, LineEnd::CrLf},
        {"a\r\nb\r\n", LineEnd::CrLf, LineEnd::CrLf},
        {"a\nb\n", LineEnd::Lf, LineEnd::Lf},
        {"\na", LineEnd::Lf, LineEnd::Lf},
        {"a\rb\r", LineEnd::Cr, LineEnd::Cr},
        {"\r\ra", LineEnd::Cr, LineEnd::Cr},
        {"a\nb\nc\r\n", LineEnd::Lf, LineEnd::Mixed},
        {"a\r\nb\n", LineEnd::CrLf, LineEnd::Mixed},
        {"a\r\r\nb\r", LineEnd::Cr, LineEnd::Mixed},
        {"a\n\rb\n\r", LineEnd::Lf, LineEnd::Mixed},
        {"\r\n\r", LineEnd::CrLf, LineEnd::Mixed},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(mostFrequentLineEnd(row.text), row.mostFrequent) << row.text;
        EXPECT_EQ(lineEndOf(row.text), row.whole) << row.text;
    }
}

// The text has LF only, as documents hold it in memory; the form decides what is written. An empty
// form means UTF-8 without a mark and with CR LF, as the first row shows.
TEST(TextEncoding, WritesTheTextInItsFormsEncodingMarkAndLineEnds) {
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e\n\xE2\x82\xAC 5\n";
    const struct {
        const char* what;
        TextForm form;
        // The UTF-16 rows need the sv suffix: a view made from a plain literal would end at its
        // first zero byte. Their literals are also split before the "5", since "\05" would be read
        // as one octal escape.
        std::string_view bytes;
    } rows[] = {
        {"a new document's",
         {},
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\n\xE2\x82\xAC 5\r\n"},
        {"UTF-8 with its mark and LF",
         {.byteOrderMark = true, .lineEnd = LineEnd::Lf},
         "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
         "e\n\xE2\x82\xAC 5\n"},
        {"UTF-8 with CR",
         {.lineEnd = LineEnd::Cr},
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\xE2\x82\xAC 5\r"},
        {"UTF-16LE with CR",
         {.encoding = "UTF-16LE", .byteOrderMark = true, .lineEnd = LineEnd::Cr},
         "\xFF\xFEG\0r\0\xFC\0\xDF\0e\0\r\0\xAC\x20 \0"
         "5\0\r\0"sv},
        {"UTF-16BE",
         {.encoding = "UTF-16BE", .byteOrderMark = true},
         "\xFE\xFF\0G\0r\0\xFC\0\xDF\0e\0\r\0\n\x20\xAC\0 \0"
         "5\0\r\0\n"sv},
        {"Windows-1252",
         {.encoding = "WINDOWS-1252"},
         "Gr\xFC\xDF"
         "e\r\n\x80 5\r\n"},
    };
    for (const auto& row : rows) {
        const EncodedText encoded = encodeText(text, row.form);
        EXPECT_EQ(encoded.bytes, row.bytes) << row.what;
        EXPECT_FALSE(encoded.unencodable) << row.what;
        // The in-place way is tried only for forms that writesTextAsItIs accepts, and must then
        // give the same bytes as encodeText. It gets its own copy, since the next row needs the
        // text again.
        if (writesTextAsItIs(row.form)) {
            EXPECT_EQ(encodeInPlace(services::SecretText(text), row.form), row.bytes)
                << row.what << ", in place";
        }
    }
    // The mark and the line ends both make the text longer: two bytes become seven, three for the
    // mark and two for each CR LF. Empty text still gets its mark.
    const TextForm marked{.byteOrderMark = true};
    EXPECT_EQ(encodeInPlace("\n\n", marked), "\xEF\xBB\xBF\r\n\r\n");
    EXPECT_EQ(encodeInPlace("", marked), "\xEF\xBB\xBF");
}

// The decoder reads any byte as Windows-1252, the five it leaves undefined as C1 controls, so
// any Windows-1252 file goes back as it came.
TEST(TextEncoding, EveryWindows1252ByteGoesBackAsItCame) {
    std::string bytes = "\x81";  // undefined, so that the file falls back to Windows-1252
    // Codes start at 1, so the text has no zero byte. CR is left out because with LF also present
    // the line ends would be Mixed, and a form writes one kind for all of them.
    for (int code = 1; code <= 0xFF; ++code) {
        if (code != '\r') bytes += static_cast<char>(code);  // one kind of line end
    }

    const auto document = DecodedDocument::fromBytes(bytes);

    // The round trip below proves nothing about Windows-1252 if another encoding was detected, so
    // the test stops here in that case.
    ASSERT_EQ(document.encoding(), kWindows1252);
    EXPECT_EQ(document.form().lineEnd, LineEnd::Lf);
    EXPECT_EQ(encodeText(document.plainText(), document.form()).bytes, bytes);
}

TEST(TextEncoding, NamesTheFirstCharacterTheEncodingHasNoPlaceForAndItsLine) {
    const struct {
        const char* what;
        std::string text;
        TextForm form;
        Unencodable unencodable;
    } rows[] = {
        {"an arrow in Windows-1252",
         "caf\xC3\xA9 \xE2\x82\xAC\nto \xE2\x86\x92 and \xE2\x87\x92",
         {.encoding = "WINDOWS-1252"},
         {"\xE2\x86\x92", 0x2192, 2}},
        {"a C1 control Windows-1252 has no byte for",
         "a\n\nb\xC2\x80",
         {.encoding = "WINDOWS-1252"},
         {"\xC2\x80", 0x80, 3}},
        {"a kept byte in Windows-1252",
         "\xEE\xBF\xBF",
         {.encoding = "WINDOWS-1252"},
         {"\xEE\xBF\xBF", 0xEFFF, 1}},
        {"an emoji in Big5, lines ending in CR",
         "\xE7\xAE\xA1\n\n\n\xF0\x9F\x98\x80",
         {.encoding = "BIG5", .lineEnd = LineEnd::Cr},
         {"\xF0\x9F\x98\x80", 0x1F600, 4}},
        {"Thai in ISO-2022-JP-2 after Japanese",
         "\xE7\x8C\xAB\nx\xE0\xB8\x81",
         {.encoding = "ISO-2022-JP-2"},
         {"\xE0\xB8\x81", 0x0E01, 2}},
    };
    for (const auto& row : rows) {
        const EncodedText encoded = encodeText(row.text, row.form);
        // An assertion that ends the test, as the lines below dereference the optional.
        ASSERT_TRUE(encoded.unencodable) << row.what;
        EXPECT_EQ(encoded.unencodable->character, row.unencodable.character) << row.what;
        EXPECT_EQ(encoded.unencodable->codePoint, row.unencodable.codePoint) << row.what;
        EXPECT_EQ(encoded.unencodable->line, row.unencodable.line) << row.what;
        // A failed encoding gives no bytes at all, not the part before the character, so a caller
        // can't write a shortened file by mistake.
        EXPECT_TRUE(encoded.bytes.empty()) << row.what;
    }
}

// The bad bytes are few beside the 4,990 bytes of good text, which itself has many characters
// beyond ASCII. The insertions at 2000 and 100 fall between characters, after "brûlé" and after
// "crème", so that only the added bytes are bad.
TEST(InvalidBytes, Utf8WithAFewBadBytesIsReadAsUtf8AndTheyGoBackAsTheyWere) {
    const std::string french = frenchUtf8();
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"one 0xFF", french.substr(0, 2000) + "\xFF" + french.substr(2000)},
        {"cut inside its last character", french + "\xE2\x82"},
        {"after a byte order mark", "\xEF\xBB\xBF" + french + "\xC3"},
        {"bad bytes side by side", french.substr(0, 100) + "\x80\xFE\xFF" + french.substr(100)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto document = DecodedDocument::fromBytes(row.bytes);
        EXPECT_EQ(document.encoding(), kUtf8);
        EXPECT_TRUE(document.form().invalidBytesKept);
        EXPECT_EQ(document.form().lineEnd, LineEnd::Lf);
        // The decoded text is valid even though the file is not: a bad byte becomes a character of
        // its own, which invalidBytesKept in the form tells encodeText to turn back into the byte.
        EXPECT_TRUE(isValidUtf8(document.plainText()));
        EXPECT_NE(document.plainText().find("caf\xC3\xA9"), std::string::npos);
        const services::SecretText back = encodeText(document.plainText(), document.form()).bytes;
        EXPECT_EQ(back.size(), row.bytes.size());
        // Compared inside EXPECT_TRUE, so a failure doesn't print some five thousand bytes; the
        // size check above gives the first hint.
        EXPECT_TRUE(back == row.bytes);
    }
}

TEST(InvalidBytes, ABadByteStandsForItselfInThePrivateUseRange) {
    const std::string bytes = frenchUtf8() + "\x80|\xFF";
    const DecodedText decoded = decodeText(bytes);
    // A bad byte becomes U+EF00 plus its value: 0x80 gives U+EF80, in UTF-8 EE BE 80, and 0xFF
    // gives U+EFFF, EE BF BF. The "|" between them stays as it is.
    EXPECT_TRUE(decoded.utf8.ends_with("\xEE\xBE\x80|\xEE\xBF\xBF"));
}

// Too many bad bytes, or too few characters beyond ASCII to tell, is a legacy text.
TEST(InvalidBytes, TextThatIsNotMostlyUtf8IsReadAsBefore) {
    const std::string french = frenchUtf8();
    // The rows fail for different reasons. Three bad bytes in 193 are over one in a hundred. The
    // third row has one bad byte in 507, but just one good character beyond ASCII to speak for
    // UTF-8. The last already holds U+EF80, which on writing could not be told from a kept 0x80
    // and would come back as one byte instead of three.
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"a short text", "caf\xC3\xA9\xFF"},
        {"more than one bad byte in a hundred", french.substr(0, 190) + "\xFF\xFF\xFF"},
        {"Windows-1252 with one sequence that happens to be UTF-8",
         std::string(500, 'a') + "caf\xE9 \xC3\xA9"},
        {"already holding a character of the kept-byte range", french + "\xEE\xBE\x80\xFF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto document = DecodedDocument::fromBytes(row.bytes);
        EXPECT_FALSE(document.form().invalidBytesKept);
        EXPECT_NE(document.encoding(), kUtf8);
        EXPECT_TRUE(isValidUtf8(document.plainText()));
    }
}

}  // namespace
}  // namespace kestrelle::text
