// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

using fixtures::documentWithBody;

// Checks the plain text that readRtf and plainText give together for breaks, escapes, Unicode,
// code pages, tables, lists, fields and skipped destinations. Most tests are tables handed to
// expectPlainText, which reads each row's RTF, compares the text and checks that the document is
// well formed. Rows that depend on the document's own header write it out in full; the others pass
// a body through documentWithBody and use its fonts and colours.
struct TextRow {
    const char* what;
    std::string rtf;
    const char* text;
};

// Failures here do not end the loop, so one wrong row does not hide those after it; `what` tells
// them apart.
void expectPlainText(const std::vector<TextRow>& rows) {
    for (const TextRow& row : rows) {
        const Document document = readRtf(row.rtf);
        EXPECT_EQ(plainText(document), row.text) << row.what;
        EXPECT_TRUE(fixtures::isWellFormed(document)) << row.what;
    }
}

TEST(RtfPlainText, BreaksEscapesAndNamedCharacters) {
    // \par ends a paragraph and does not start one, so "A\par" alone would give "A", and the
    // second \par adds one empty paragraph, shown as "A\n". By the same rule \sect straight after
    // \par adds no empty paragraph.
    expectPlainText({
        {"tables and document information are no text", documentWithBody(R"(\pard Hello\par)"),
         "Hello"},
        {"paragraph, line and page breaks and tabs",
         documentWithBody(R"(One\par Two\line Three\tab Four\page Five)"),
         "One\nTwo\nThree\tFour\nFive"},
        {"a final \\par ends the last paragraph", documentWithBody(R"(A\par\par)"), "A\n"},
        {"a section break ends a paragraph once", documentWithBody(R"(A\par\sect B\sect C)"),
         "A\nB\nC"},
        {"a backslash before a line end breaks the paragraph", documentWithBody("A\\\nB"), "A\nB"},
        {"line ends in the source are no text", documentWithBody("A\r\nB\rC\nD"), "ABCD"},
        {"escaped braces and backslash", documentWithBody(R"(\\ \{ \})"), "\\ { }"},
        {"non-breaking space and hyphen, optional hyphen", documentWithBody(R"(a\~b c\_d e\-f)"),
         "a\u00A0b c\u2011d ef"},
        {"named punctuation",
         documentWithBody(R"(\ldblquote x\rdblquote  \lquote y\rquote  \emdash\endash\bullet)"),
         "\u201Cx\u201D \u2018y\u2019 \u2014\u2013\u2022"},
        {"eight-bit bytes in the text", documentWithBody("caf\xE9 \\'e9t\\'e9"),
         "caf\u00E9 \u00E9t\u00E9"},
    });
}

// Cocoa writes its font table without a group per font, breaks paragraphs with a backslash
// before the line end and writes Unicode without fallbacks.
TEST(RtfPlainText, ADocumentAsMacOSTextEditWritesIt) {
    const Document document = readRtf(
        "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
        "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;"
        "\\f1\\fnil\\fcharset0 Menlo-Regular;}\n"
        "{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}\n"
        "{\\*\\expandedcolortbl;;\\cssrgb\\c0\\c0\\c0;}\n"
        "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
        "\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\n\n"
        "\\f0\\fs24 \\cf0 Hello\\\n"
        "{\\f1 World} \\uc0\\u8364 }");
    EXPECT_EQ(plainText(document), "Hello\nWorld \u20AC");
    // The backslash before the line end has to divide paragraphs here, not just lines, or the
    // second font would be looked up in the wrong place.
    ASSERT_EQ(document.paragraphs.size(), 2u);
    EXPECT_EQ(document.paragraphs[0].runs[0].format->fontFamily, "Helvetica");
    EXPECT_EQ(document.paragraphs[1].runs[0].format->fontFamily, "Menlo-Regular");
    EXPECT_FALSE(document.paragraphs[1].runs[0].format->colour);  // \cf0: the empty first entry
}

TEST(RtfPlainText, UnicodeWithItsFallbacksSkipped) {
    expectPlainText({
        {"one fallback character", documentWithBody(R"(\u8364?\u8364\'80 x)"), "\u20AC\u20AC x"},
        {"two fallback bytes after \\uc2", documentWithBody(R"({\uc2\u20013\'d6\'d0}\u8364?)"),
         "\u4E2D\u20AC"},
        {"no fallback after \\uc0", documentWithBody(R"(\uc0\u233 t\u233)"), "\u00E9t\u00E9"},
        {"a fallback control word", documentWithBody(R"(\u8364\tab x)"), "\u20ACx"},
        {"a group end stops the skipping", documentWithBody(R"({\uc3\u8364 a}bc)"), "\u20ACbc"},
        {"a negative unit", documentWithBody(R"(\u-10916?)"), "\uD55C"},
        {"outside the BMP, signed", documentWithBody(R"(\u-10179?\u-8704?)"), "\U0001F600"},
        {"outside the BMP, unsigned", documentWithBody(R"(\u55357?\u56832?)"), "\U0001F600"},
        {"a lone high surrogate", documentWithBody(R"(\u55357?x)"), "\uFFFDx"},
        {"a lone low surrogate", documentWithBody(R"(x\u56832?)"), "x\uFFFD"},
        {"a unit out of range", documentWithBody(R"(\u99999999999? B)"), "\uFFFD B"},
    });
}

TEST(RtfPlainText, CodePagesOfTheDocumentAndOfEachFont) {
    // Bytes are decoded by the font's charset where it names one, and by the document's code page
    // under a font of charset 0. In the row with \'81@, the plain "@" is byte 40 and completes the
    // lead byte 81. In code page 1258 a letter waits for a possible mark, so EA and D2 join into
    // one character, and an EA at the end must still be given out.
    expectPlainText({
        {"Cyrillic through \\ansicpg1251",
         R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}})"
         R"(\'cf\'f0\'e8\'e2\'e5\'f2 \'ec\'e8\'f0\par})",
         "\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440"},
        {"a Cyrillic font in a Western document",
         documentWithBody(R"({\f3 \'cf\'f0\'e8\'e2\'e5\'f2} caf\'e9)"),
         "\u041F\u0440\u0438\u0432\u0435\u0442 caf\u00E9"},
        {"Chinese through \\fcharset134, lead and trail bytes",
         documentWithBody(R"({\f2 \'d6\'d0\'ce\'c4})"), "\u4E2D\u6587"},
        {"a trail byte written as a plain character", documentWithBody(R"({\f2 \'81@x})"),
         "\u4E02x"},
        {"a lead byte cut off by a control word", documentWithBody(R"({\f2 \'d6\par B})"),
         "\uFFFD\nB"},
        {"Chinese through \\ansicpg936 and a font of the ANSI charset",
         R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset0 SimSun;}}\'d6\'d0})",
         "\u4E2D"},
        {"Mac Roman", R"({\rtf1\mac \'8e})", "\u00E9"},
        {"a code page that composes a letter and its mark", R"({\rtf1\ansicpg1258 Vi\'ea\'d2t})",
         "Vi\u1EC3t"},
        {"a code page whose converter holds the last letter back",
         R"({\rtf1\ansicpg1258 Vi\'eat \'ea})", "Vi\u00EAt \u00EA"},
        {"an unknown code page reads as Windows-1252", R"({\rtf1\ansicpg424242 caf\'e9})",
         "caf\u00E9"},
        {"bytes that are no UTF-8", R"({\rtf1\ansicpg65001 \'ff\'c3\'a9})", "\uFFFD\u00E9"},
    });
}

TEST(RtfPlainText, TablesListsAndFields) {
    // Cells are parted by tabs and the row's last cell adds none: "A\cell B\cell\row" gives
    // "A\tB", and an empty second cell leaves "C\t". Nested cells each add a tab, so the outer
    // cell ends in one, and the \par in the \nonesttables group breaks nothing. List numbers come
    // from \listtext and \pntext, while the \pn group describing them is skipped.
    expectPlainText({
        {"a table as tab-separated rows",
         documentWithBody(R"(\trowd\trgaph108\cellx2000\cellx4000\pard\intbl A\cell B\cell\row)"
                          R"(\trowd\trgaph108\cellx2000\cellx4000\pard\intbl C\cell\cell\row)"
                          R"(\pard After\par)"),
         "A\tB\nC\t\nAfter"},
        {"a nested table flattens into its outer cell",
         documentWithBody(R"(\pard\intbl A\cell\pard\intbl\itap2 x\nestcell y\nestcell)"
                          R"({\*\nesttableprops\trowd\nestrow}{\nonesttables\par}\cell\row)"),
         "A\tx\ty\t"},
        {"list numbers stay as text",
         documentWithBody(R"({\listtext\pard\plain\f1 \'b7\tab}Item one\par)"
                          R"({\*\pn\pnlvlbody\pndec{\pntxta .}}{\pntext 2.\tab}Item two\par)"),
         "\u00B7\tItem one\n2.\tItem two"},
        {"a hyperlink shows its result",
         documentWithBody(R"(See {\field{\*\fldinst {HYPERLINK "file:///etc/passwd"}})"
                          R"({\fldrslt {\ul\cf2 the link}}} here)"),
         "See the link here"},
        {"an included file is not read",
         documentWithBody(
             R"({\field{\*\fldinst {INCLUDETEXT "c:\\\\secret.txt"}}{\fldrslt last copy}})"),
         "last copy"},
        {"an unstarred field instruction",
         documentWithBody(R"({\field{\fldinst PAGE}{\fldrslt 7}})"), "7"},
    });
}

TEST(RtfPlainText, PicturesObjectsAndOtherDestinationsAreSkipped) {
    expectPlainText({
        {"pictures in their usual wrappings",
         documentWithBody(R"(Before{\pict\pngblip\picw10\pich10 89504e470d0a1a0a})"
                          R"({\*\shppict{\pict\emfblip 0100}}{\nonshppict{\pict\wmetafile8 01}})"
                          R"(After)"),
         "BeforeAfter"},
        {"binary picture data holding braces and backslashes",
         documentWithBody("A{\\pict\\bin6 }}}{{\\}C"), "AC"},
        {"an object with its result",
         documentWithBody(R"(A{\object\objemb{\*\objclass Paint}{\*\objdata 0105}{\result B}}C)"),
         "AC"},
        {"headers, footers, footnotes and annotations",
         documentWithBody(R"({\header Head}{\footer Foot}{\headerf F}{\footerl L}Body)"
                          R"({\footnote\chftn A note}{\*\atnid x}{\annotation y})"),
         "Body"},
        {"unknown starred destinations",
         documentWithBody(R"(A{\*\unknownthing B}{\*\bkmkstart c}D)"), "AD"},
    });
}

}  // namespace
}  // namespace kestrelle::text
