// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

using fixtures::documentWithBody;

// Checks the alignment and indents that paragraphs end up with. A table compares the format of a
// single paragraph with one built here, in twips and with zero indents unless given; a second test
// follows the format over four paragraphs in a row.
ParagraphFormat paragraph(Alignment alignment, int left = 0, int right = 0, int firstLine = 0) {
    ParagraphFormat format;
    format.alignment = alignment;
    format.leftIndentTwips = left;
    format.rightIndentTwips = right;
    format.firstLineIndentTwips = firstLine;
    return format;
}

struct ParagraphRow {
    const char* body;  // the first paragraph holds "x"
    ParagraphFormat format;
};

TEST(RtfParagraphFormat, AlignmentAndIndentsAsTheParagraphEndsWithThem) {
    // What counts is the format in force when the paragraph ends, so \qr after "x" still applies.
    // For the same reason {\qc x\par} is centred, its \par standing inside the group, while {\qc
    // }x\par is not. An indent too large is cut to 31680 twips, which is 22 inches. Without a
    // \par, the document's end closes the paragraph.
    const std::vector<ParagraphRow> rows = {
        {R"(x\par)", {}},
        {R"(\qc x\par)", paragraph(Alignment::Centre)},
        {R"(\qr x\par)", paragraph(Alignment::Right)},
        {R"(\qj x\par)", paragraph(Alignment::Justify)},
        {R"(\qc\ql x\par)", {}},
        {R"(\li720\ri360\fi-360 x\par)", paragraph(Alignment::Left, 720, 360, -360)},
        {R"(\li99999999 x\par)", paragraph(Alignment::Left, 31680)},
        {R"(\qc\li720\pard x\par)", {}},
        {R"(x\qr\par)", paragraph(Alignment::Right)},
        {R"({\qc x\par})", paragraph(Alignment::Centre)},
        {R"({\qc }x\par)", {}},
        {R"(\qc x)", paragraph(Alignment::Centre)},
    };
    for (const ParagraphRow& row : rows) {
        const Document document = readRtf(documentWithBody(row.body));
        ASSERT_EQ(document.paragraphs.size(), 1u) << row.body;
        EXPECT_EQ(document.paragraphs[0].format, row.format) << row.body;
    }
}

TEST(RtfParagraphFormat, EachParagraphKeepsItsOwn) {
    const Document document =
        readRtf(documentWithBody(R"(\pard\qc Title\par\pard\li1440 Body\par\par\pard End)"));
    ASSERT_EQ(document.paragraphs.size(), 4u);
    EXPECT_EQ(document.paragraphs[0].format.alignment, Alignment::Centre);
    EXPECT_EQ(document.paragraphs[1].format.leftIndentTwips, 1440);
    EXPECT_EQ(document.paragraphs[1].format.alignment, Alignment::Left);
    // The second \par in a row makes an empty paragraph. With no \pard between them it keeps the
    // indent of 1440, which the next \pard then clears.
    EXPECT_TRUE(document.paragraphs[2].runs.empty());
    EXPECT_EQ(document.paragraphs[2].format.leftIndentTwips, 1440);
    EXPECT_EQ(document.paragraphs[3].format, ParagraphFormat{});
}

}  // namespace
}  // namespace kestrelle::text
