// SPDX-License-Identifier: MIT
#include "text/text_decoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "support/temp_folder.h"
#include "text/utf8.h"

namespace kestrelle::text {
namespace {

using namespace std::string_literals;

struct Case {
    // Names the row in a failure's trace.
    const char* what;
    // A std::string, not a C string, because many rows hold NULs; their literals need the s
    // suffix, or they would end at the first one.
    std::string bytes;
    std::string utf8;
    // Only a view: it must refer to a literal or a constant that outlives the row.
    std::string_view encoding;
};

TEST(TextDecoding, ReadsEachEncodingToUtf8) {
    // In the row of lone surrogates, 0xD83D before "A" gives one U+FFFD, 0xDE00 gives another, and
    // the last 0xD83D and the odd byte "B" give one each: four in all, with "A" intact. In the
    // last row the cut-off 0xC3 makes the file invalid UTF-8, so it reads as Windows-1252, where
    // that byte is "Ã" (C3 83).
    const Case cases[] = {
        {"empty file", "", "", kUtf8},
        {"UTF-8",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE4\xB8\x96 \xF0\x9F\x98\x80\r\n",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE4\xB8\x96 \xF0\x9F\x98\x80\r\n",
         kUtf8},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         kUtf8},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", "", kUtf8},
        {"only the first mark is dropped", "\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx", kUtf8},
        {"ASCII with NULs", "a\0b\0"s, "a\0b\0"s, kUtf8},
        {"UTF-16LE",
         "\xFF\xFE"
         "A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0"s,
         "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n", kUtf16LittleEndian},
        {"UTF-16BE",
         "\xFE\xFF"
         "\0A\0\xE9\x20\xAC\xD8\x3D\xDE\x00\0\r\0\n"s,
         "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n", kUtf16BigEndian},
        {"UTF-16 mark alone", "\xFF\xFE", "", kUtf16LittleEndian},
        {"UTF-16 surrogates without partners and an odd last byte",
         "\xFF\xFE"
         "\x3D\xD8"
         "A\0"
         "\x00\xDE"
         "\x3D\xD8"
         "B"s,
         "\xEF\xBF\xBD"
         "A"
         "\xEF\xBF\xBD"
         "\xEF\xBF\xBD"
         "\xEF\xBF\xBD",
         kUtf16LittleEndian},
        {"Windows-1252 with a byte it leaves undefined",
         "\x93Gr\xFC\xDF"
         "e\x94 \x80 \x81\r\n",
         "\xE2\x80\x9CGr\xC3\xBC\xC3\x9F"
         "e\xE2\x80\x9D \xE2\x82\xAC \xC2\x81\r\n",
         kWindows1252},
        {"UTF-8 cut off inside a character", "caf\xC3", "caf\xC3\x83", kWindows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = decodeText(c.bytes);
        EXPECT_EQ(decoded.utf8, c.utf8);
        EXPECT_EQ(decoded.encoding, c.encoding);
    }
}

// The expected text comes from a UTF-8 file beside each legacy one. The ISO-8859-1 file is
// reported as WINDOWS-1252, which agrees with it on all printable characters and adds more between
// 0x80 and 0x9F.
TEST(TextDecoding, ReadsLegacyTextInTheDetectedEncoding) {
    struct File {
        const char* name;
        const char* utf8Name;
        const char* encoding;
    };
    const File files[] = {
        {"de_die-fuerstin.iso-8859-1.txt", "de_die-fuerstin.utf-8.txt", "WINDOWS-1252"},
        {"zh_guanzi.big5.txt", "zh_guanzi.utf-8.txt", "BIG5"},
    };
    const std::string data = KESTRELLE_TEXT_TEST_DATA;
    for (const File& file : files) {
        SCOPED_TRACE(file.name);
        const DecodedText decoded = decodeText(test_support::readFile(data + "/" + file.name));
        EXPECT_EQ(decoded.utf8, test_support::readFile(data + "/" + file.utf8Name));
        EXPECT_EQ(decoded.encoding, file.encoding);
    }
}

// 7-bit ISO-2022 text is valid UTF-8, and was shown as its escape codes.
TEST(TextDecoding, Iso2022TextIsReadInItsEncodingNotAsEscapeCodes) {
    const std::string data = KESTRELLE_TEXT_TEST_DATA;
    const auto file = [&data](const char* name) {
        return test_support::readFile(data + "/" + name);
    };
    // Plain ISO-2022-JP is reported as ISO-2022-JP-2, which contains it. In the JIS X 0201 Roman
    // row, ESC ( J turns the backslash into a yen sign and the tilde into an overline, until ESC (
    // B restores ASCII for the last backslash. The last two rows must stay untouched: terminal
    // colour codes choose no character set, and one "é" shows the text is not 7-bit.
    const Case cases[] = {
        {"ISO-2022-JP", file("ja_wagahai.iso-2022-jp.txt"), file("ja_wagahai.utf-8.txt"),
         "ISO-2022-JP-2"},
        {"ISO-2022-JP-2 with GB 2312, KS C 5601 and JIS X 0212",
         file("mixed_cjk.iso-2022-jp-2.txt"), file("mixed_cjk.utf-8.txt"), "ISO-2022-JP-2"},
        {"ISO-2022-KR", file("ko_hangul.iso-2022-kr.txt"), file("ko_hangul.utf-8.txt"),
         "ISO-2022-KR"},
        {"ISO-2022-CN, which the detector misses", file("zh_daodejing.iso-2022-cn.txt"),
         file("zh_daodejing.utf-8.txt"), "ISO-2022-CN-EXT"},
        {"GB 2312 alone, which the detector misses", "\x1B$AUbJG", "\u8FD9\u662F", "ISO-2022-JP-2"},
        {"JIS X 0201 Roman", "\x1B(J\\100~\x1B(B\\",
         "\u00A5"
         "100\u203E\\",
         "ISO-2022-JP-2"},
        {"escapes of no ISO-2022 encoding", "ls \x1B[31mred\x1B[0m\n", "ls \x1B[31mred\x1B[0m\n",
         kUtf8},
        {"escapes in text beyond 7 bits", "caf\xC3\xA9 \x1B$B8c\x1B(B",
         "caf\xC3\xA9 \x1B$B8c\x1B(B", kUtf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText decoded = decodeText(c.bytes);
        EXPECT_EQ(decoded.utf8, c.utf8);
        EXPECT_EQ(decoded.encoding, c.encoding);
    }
}

// A decrypted file's bytes decode into wiped memory by the same paths as an ordinary file's.
TEST(TextDecoding, SecretTextReadsAsTheOrdinaryText) {
    const std::string data = KESTRELLE_TEXT_TEST_DATA;
    // One bad byte among much valid text, including two whole "é", so that the path that keeps
    // invalid bytes is compared too.
    std::string keptBadByte(100, 'a');
    keptBadByte += "\xC3\xA9\xC3\xA9\xFF";
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-8", "caf\xC3\xA9"},
        {"UTF-16LE",
         "\xFF\xFE"
         "A\0\x3D\xD8\x00\xDE"s},
        {"UTF-16BE",
         "\xFE\xFF"
         "\0A\xD8\x3D\xDE\x00"s},
        {"UTF-8 with a kept bad byte", keptBadByte},
        {"ISO-2022", "\x1B$AUbJG"},
        {"a detected legacy encoding", test_support::readFile(data + "/zh_guanzi.big5.txt")},
        {"Windows-1252",
         "\x93Gr\xFC\xDF"
         "e\x94"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const DecodedText ordinary = decodeText(bytes);
        // The argument's type picks the overload. The ordinary result is the yardstick here, so
        // this test shows that the two agree; the tests above show what is right.
        const auto secret = decodeText(services::SecretText(bytes));
        EXPECT_EQ(std::string_view(secret.utf8), ordinary.utf8);
        EXPECT_EQ(secret.encoding, ordinary.encoding);
        EXPECT_EQ(secret.byteOrderMark, ordinary.byteOrderMark);
        EXPECT_EQ(secret.invalidBytesKept, ordinary.invalidBytesKept);
    }
}

TEST(TextDecoding, QuotationMarkBeyondTheDetectorsSampleIsNoControlCode) {
    std::string latin1;
    std::string utf8;
    // Each line is 19 bytes, so the quotation marks come after 76,000 bytes. ISO-8859-1 has
    // control codes at 0x93 and 0x94 where Windows-1252 has the curly quotes, so the answer must
    // not rest on the sample alone.
    for (int line = 0; line < 4000; ++line) {  // far more than the detector reads
        latin1 +=
            "Gr\xFC\xDF"
            "e aus M\xFCnchen\r\n";
        utf8 +=
            "Gr\xC3\xBC\xC3\x9F"
            "e aus M\xC3\xBCnchen\r\n";
    }

    const DecodedText decoded = decodeText(latin1 + "\x93zitiert\x94");

    EXPECT_EQ(decoded.utf8, utf8 + "\xE2\x80\x9Czitiert\xE2\x80\x9D");
    EXPECT_EQ(decoded.encoding, kWindows1252);
}

// Every byte the code page defines reads as glibc reads it; the five it leaves undefined keep
// their value as C1 controls instead of failing the file.
TEST(TextDecoding, Windows1252ReadsAsIconvAndKeepsItsUndefinedBytes) {
    std::string bytes = "\x81";  // undefined, so that no converter takes the text
    for (int code = 0x80; code <= 0xFF; ++code) bytes += static_cast<char>(code);

    const DecodedText decoded = decodeText(bytes);

    // Stands for the extra 0x81 put in front; the loop below adds the other 128 bytes.
    std::string expected = "\xC2\x81";
    iconv_t windows1252 = iconv_open("UTF-8", "WINDOWS-1252");
    ASSERT_NE(windows1252, reinterpret_cast<iconv_t>(-1));
    for (int code = 0x80; code <= 0xFF; ++code) {
        // iconv moves the pointers and lowers the counts it is given, so all of them are set
        // afresh for each byte. Converting byte by byte also keeps one undefined byte from
        // stopping the rest.
        char in = static_cast<char>(code);
        char* inPointer = &in;
        std::size_t inLeft = 1;
        char out[4];
        char* outPointer = out;
        std::size_t outLeft = sizeof out;
        if (iconv(windows1252, &inPointer, &inLeft, &outPointer, &outLeft) == std::size_t(-1)) {
            // The byte's value becomes the code point: 0x81 gives U+0081, written C2 81.
            text::appendUtf8(expected, static_cast<char32_t>(code));
        } else {
            // outPointer now stands just past what was written: three bytes for 0x80, the euro
            // sign (E2 82 AC).
            expected.append(out, outPointer);
        }
    }
    iconv_close(windows1252);
    EXPECT_EQ(decoded.utf8, expected);
    EXPECT_EQ(decoded.encoding, kWindows1252);
}

// The detector once called some of these UTF-8 (uchardet does, and glibc decodes them).
TEST(TextDecoding, SequencesThatAreNoUnicodeAreNotCalledUtf8) {
    // F4 90 80 80 would be U+110000, the first value past the limit, ED A0 80 would be U+D800, and
    // C0 AF spells "/" in two bytes instead of one. The "b" is a literal of its own because it is
    // a hex digit and would otherwise be taken into the escape before it.
    const std::pair<const char*, std::string> rows[] = {
        {"beyond U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b"},
        {"beyond U+10FFFF, as RTF once let it through",
         "a\xF4\xB6\xBF\x80"
         "b"},
        {"a five-byte form",
         "a\xF8\x88\x80\x80\x80"
         "b"},
        {"a surrogate",
         "a\xED\xA0\x80"
         "b"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b"},
    };
    for (const auto& [what, bytes] : rows) {
        const DecodedText decoded = decodeText(bytes);
        // Which other encoding is chosen is left open; what counts is that the result is valid
        // UTF-8 all the same.
        EXPECT_NE(decoded.encoding, kUtf8) << what;
        EXPECT_TRUE(isValidUtf8(decoded.utf8)) << what;
    }
}

TEST(TextDecoding, BinaryFilesStillReadAsText) {
    // A fixed seed, and a generator whose sequence the C++ standard lays down, give the same noise
    // in every run.
    std::mt19937 generator(7);
    std::string noise(64 * 1024, '\0');
    for (char& byte : noise) byte = static_cast<char>(generator());
    std::string sparse(4096, '\0');
    // Mostly NULs, with every seventh byte set to the low eight bits of its offset: 7 at 7, 14 at
    // 14, and 3 at 259.
    for (std::size_t at = 0; at < sparse.size(); at += 7) sparse[at] = static_cast<char>(at);
    const std::string binaries[] = {
        std::string(1000, '\0'),
        "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0\xFF\xD8\xFF\xE0\0\x10JFIF"s,
        sparse,
        noise,
    };
    for (const std::string& binary : binaries) {
        SCOPED_TRACE(binary.substr(0, 16));
        const DecodedText decoded = decodeText(binary);
        EXPECT_TRUE(text::isValidUtf8(decoded.utf8));
        // Guards against text that stops at a NUL or drops bytes: 1,000 NULs must give at least
        // 1,000 bytes.
        EXPECT_GE(decoded.utf8.size(), binary.size());
        EXPECT_FALSE(decoded.encoding.empty());
    }
}

// The five bytes "{\rtf" are enough, without a version digit. They must stand at the very start
// and in lower case: a space or a byte-order mark before them already makes the file plain text.
TEST(TextDecoding, RichTextIsToldByItsFirstBytes) {
    EXPECT_TRUE(isRichText("{\\rtf1\\ansi hello}"));
    EXPECT_TRUE(isRichText("{\\rtf"));
    for (const char* text : {"", "{\\rt", " {\\rtf1", "\xEF\xBB\xBF{\\rtf1", "{\\RTF1", "rtf"}) {
        EXPECT_FALSE(isRichText(text)) << text;
    }
}

}  // namespace
}  // namespace kestrelle::text
