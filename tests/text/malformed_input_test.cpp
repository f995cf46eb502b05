// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

using namespace std::string_literals;

// Checks that RTF which is cut off, contradictory or out of range still gives the text that could
// be read, as well-formed UTF-8. A table pairs broken documents with the text expected from them;
// further tests cover colours out of range, very deep nesting, and a rich document cut at each of
// its bytes. The input goes to readRtf directly where the break lies in the document's own frame,
// which a wrapper would hide.
struct BrokenRow {
    const char* what;
    std::string rtf;
    const char* text;
};

TEST(RtfMalformedInput, ShowsWhatCouldBeRead) {
    const std::vector<BrokenRow> rows = {
        {"cut off inside a group", R"({\rtf1 Hello\par {\b bold)", "Hello\nbold"},
        {"cut off inside a hex escape", R"({\rtf1 A\'4)", "A"},
        {"cut off after a backslash", "{\\rtf1 A\\", "A"},
        {"cut off inside a control word's number", R"({\rtf1 A\fs2)", "A"},
        {"cut off inside a double-byte character", R"({\rtf1\ansicpg936 A\'d6)", "A\uFFFD"},
        {"cut off inside a surrogate pair", R"({\rtf1 A\u55357?)", "A\uFFFD"},
        {"a hex escape without hex digits", R"({\rtf1 A\'zzB})", "AzzB"},
        {"a stray closing brace ends the document", R"({\rtf1 A}}B})", "A"},
        {"text after the document", R"({\rtf1 A}B)", "A"},
        {"text before the document", R"(junk{\rtf1 A})", "A"},
        {"no group at all", "plain text", ""},
        {"empty input", "", ""},
        {"\\bin longer than the input", R"({\rtf1 A\bin999999 xyz)", "A"},
        {"a negative \\bin", R"({\rtf1 A\bin-5 B})", "AB"},
        {"a parameter of many digits", R"({\rtf1\fs99999999999999999999999 A\li-99999999999999 B})",
         "AB"},
        {"a control word of many letters", "{\\rtf1 A\\" + std::string(100000, 'x') + " B}", "AB"},
        {"control characters in the text", "{\\rtf1 A\0B\x01\\'0a\\u13?C\\'09\\u9?D}"s, "ABC\t\tD"},
        {"a control byte where a trail byte belongs", R"({\rtf1\ansicpg936 A\'d6\'03B})",
         "A\uFFFDB"},
        {"a font table without its closing", R"({\rtf1{\fonttbl{\f0 Arial)", ""},
        {"a field's instruction in the field's own group",
         R"({\rtf1 A{\field\*\fldinst MACROBUTTON M x}B})", "AB"},
        {"a field cut off inside its instruction", R"({\rtf1 A{\field{\*\fldinst MACROBUTTON M x)",
         "A"},
        {"UTF-8 beyond U+10FFFF in the UTF-8 code page",
         R"({\rtf1\ansi\ansicpg65001 a\'f4\'b6\'bf\'80b})", "a\uFFFD\uFFFD\uFFFD\uFFFDb"},
        {"a UTF-8 surrogate in the UTF-8 code page", "{\\rtf1\\ansicpg65001 a\xED\xA0\x80}",
         "a\uFFFD\uFFFD\uFFFD"},
    };
    for (const BrokenRow& row : rows) {
        const Document document = readRtf(row.rtf);
        EXPECT_EQ(plainText(document), row.text) << row.what;
        EXPECT_TRUE(fixtures::isWellFormed(document)) << row.what;
    }
}

TEST(RtfMalformedInput, ColourComponentsOutOfRangeAreClamped) {
    const Document document = readRtf(R"({\rtf1{\colortbl;\red300\green-5\blue7;}\cf1 A})");
    ASSERT_EQ(document.paragraphs.size(), 1u);
    // The first semicolon closes the empty entry 0, so \cf1 is the entry after it: 300 becomes FF,
    // -5 becomes 00 and 7 stays 07.
    EXPECT_EQ(document.paragraphs[0].runs[0].format->colour, 0xFF0007u);
}

TEST(RtfMalformedInput, DeepNestingIsSkippedWithoutExhaustingTheStack) {
    // The limit lies somewhere between the 100 groups below and this million. "B" must still show,
    // so braces have to be counted while the deep part is skipped, or the reader would not know
    // when it is back at the outer level.
    constexpr std::size_t kDeep = 1'000'000;
    const std::string rtf =
        "{\\rtf1 A" + std::string(kDeep, '{') + "hidden" + std::string(kDeep, '}') + "B}";
    EXPECT_EQ(plainText(readRtf(rtf)), "AB");

    constexpr std::size_t kUsual = 100;  // well inside the limit: read as usual
    const std::string nested =
        "{\\rtf1 A" + std::string(kUsual, '{') + "shown" + std::string(kUsual, '}') + "B}";
    EXPECT_EQ(plainText(readRtf(nested)), "AshownB");
}

// Cutting a document at every byte must never crash, hang or give broken UTF-8.
TEST(RtfMalformedInput, EveryPrefixOfARichDocumentReadsToWellFormedText) {
    const std::string rtf = fixtures::documentWithBody(
        R"(\pard\qc{\b\f1\fs32 Title}\par\pard\li720\fi-360{\listtext\'b7\tab}Item {\f2 \'d6\'d0})"
        R"(\u-10179?\u-8704?{\f3 \'cf\'f0}\line{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}})"
        R"(\trowd\cellx1000\pard\intbl A\cell\row{\pict\bin4 {}\\}\uc2\u20013\'d6\'d0 end\par)");
    // The bound is inclusive, so both the empty input and the whole document are read.
    for (std::size_t length = 0; length <= rtf.size(); ++length) {
        const Document document = readRtf(std::string_view(rtf).substr(0, length));
        ASSERT_TRUE(fixtures::isWellFormed(document)) << "cut at " << length;
    }
}

}  // namespace
}  // namespace kestrelle::text
