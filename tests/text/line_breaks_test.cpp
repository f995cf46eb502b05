// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

// Checks that a paragraph with more than kMostLineBreaksInParagraph line breaks is divided,
// without a change to the plain text. A generated paragraph is read, the breaks left in each
// resulting paragraph are counted, and the whole text is compared with generated lines of "x".
std::size_t lineBreaksIn(const Paragraph& paragraph) {
    std::size_t count = 0;
    for (const Run& run : paragraph.runs) {
        for (auto at = run.text.find(kLineSeparatorUtf8); at != std::string::npos;
             at = run.text.find(kLineSeparatorUtf8, at + 1)) {
            ++count;
        }
    }
    return count;
}

// "x" and a line break, `count` times, then "end": written as `lineBreak` says.
std::string paragraphOfLineBreaks(std::size_t count, const std::string& lineBreak) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg65001\\qc ";
    for (std::size_t i = 0; i < count; ++i) rtf += "x" + lineBreak;
    return rtf + "end}";
}

// A line break and a paragraph's end both show as a line feed in plain text, so the expected text
// is the same wherever the paragraph was divided.
std::string linesOfX(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "x\n";
    return text + "end";
}

// A paragraph of 480,000 \line once went to Qt whole, whose layout hangs on it.
TEST(RtfLineBreaks, AParagraphOfTooManyLineBreaksIsBrokenWhereTheyPassTheBound) {
    struct Row {
        std::size_t lineBreaks;
        const char* written;
        std::size_t paragraphs;
    };
    // The break that passes the bound becomes a paragraph's end. With a bound of B, a full
    // paragraph therefore uses up B + 1 breaks, B kept and one turned into its end, and the last
    // paragraph takes the rest: hence the division by B + 1, plus one.
    const Row rows[] = {
        {kMostLineBreaksInParagraph, "\\line ", 1},
        {kMostLineBreaksInParagraph + 1, "\\line ", 2},
        {kMostLineBreaksInParagraph + 1, "\\u8232?", 2},
        {kMostLineBreaksInParagraph + 1, "\xE2\x80\xA8", 2},  // in the UTF-8 code page
        {480'000, "\\line ", 480'000 / (kMostLineBreaksInParagraph + 1) + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.lineBreaks << " of " << row.written);
        const Document document = readRtf(paragraphOfLineBreaks(row.lineBreaks, row.written));

        ASSERT_EQ(document.paragraphs.size(), row.paragraphs);
        for (const Paragraph& paragraph : document.paragraphs) {
            EXPECT_LE(lineBreaksIn(paragraph), kMostLineBreaksInParagraph);
            // The paragraphs split off must keep the \qc set before the first.
            EXPECT_EQ(paragraph.format.alignment, Alignment::Centre);
        }
        const std::string text = plainText(document);
        const std::string expected = linesOfX(row.lineBreaks);
        // Size and hash keep a failure from printing the longest text, 960,003 bytes.
        EXPECT_EQ(text.size(), expected.size());
        EXPECT_EQ(std::hash<std::string>{}(text), std::hash<std::string>{}(expected));
        EXPECT_TRUE(fixtures::isWellFormed(document));
    }
}

}  // namespace
}  // namespace kestrelle::text
