// SPDX-License-Identifier: MIT
#include "text_buffer/line_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"
#include "text_buffer/line_loader.h"
#include "text_buffer/text_snapshot.h"

namespace kestrelle::text_buffer {
namespace {

// Copies the lines into plain strings, so that the tests can compare a whole text with a vector in
// one go. An empty text gives one empty line, not none.
std::vector<std::u16string> linesIn(const LineBlocks& blocks) {
    std::vector<std::u16string> lines;
    for (long i = 0; i < blocks.lineCount(); ++i) lines.emplace_back(blocks.line(i));
    return lines;
}

// The loader must carry state from one piece to the next. A CR that ends a piece may be half of a
// CR LF, so "a\r" and "\nb" make two lines, not three; an empty piece in between doesn't settle
// it, and at the end of the text the CR counts as a line end by itself. Text after the last line
// end, even when empty, is a line too.
TEST(LineLoader, BreaksLinesAtEveryLineEndAPieceBorderIncluded) {
    using Lines16 = std::vector<std::u16string>;
    const struct {
        const char* story;
        std::vector<std::u16string> pieces;
        Lines16 lines;
    } cases[] = {
        {"nothing", {}, {u""}},
        {"one line", {u"one"}, {u"one"}},
        {"LF", {u"a\nb"}, {u"a", u"b"}},
        {"CR LF", {u"a\r\nb"}, {u"a", u"b"}},
        {"a lone CR", {u"a\rb"}, {u"a", u"b"}},
        {"LF CR is two", {u"a\n\rb"}, {u"a", u"", u"b"}},
        {"a line end last", {u"a\n"}, {u"a", u""}},
        {"CR LF split between pieces", {u"a\r", u"\nb"}, {u"a", u"b"}},
        {"a CR at a piece's end", {u"a\r", u"b"}, {u"a", u"b"}},
        {"a CR last of all", {u"a\r"}, {u"a", u""}},
        {"a line across pieces", {u"ab", u"c", u"d\ne"}, {u"abcd", u"e"}},
        {"an empty piece inside a CR LF", {u"a\r", u"", u"\n"}, {u"a", u""}},
    };
    for (const auto& c : cases) {
        LineLoader loader;
        for (const std::u16string& piece : c.pieces) loader.append(piece);
        EXPECT_EQ(linesIn(loader.finish()), c.lines) << c.story;
    }
}

// Enough lines for many blocks: every line and offset is found across their borders.
TEST(LineBlocks, FindsEveryLineAndOffsetAcrossBlocks) {
    std::u16string text;
    std::vector<std::u16string> expected;
    constexpr int kLines = 1000;
    for (int i = 0; i < kLines; ++i) {
        // Lengths run from 0 to 6 and repeat, so empty lines occur throughout and an offset can't
        // be found by multiplying.
        expected.push_back(std::u16string(static_cast<std::size_t>(i % 7), u'x'));
        text += expected.back();
        if (i + 1 < kLines) text += u'\n';
    }
    const LineBlocks blocks = linesOf(text);
    ASSERT_EQ(linesIn(blocks), expected);
    EXPECT_EQ(blocks.length(), static_cast<long>(text.size()));
    long offset = 0;
    for (long line = 0; line < kLines; ++line) {
        EXPECT_EQ(blocks.offsetOf({line, 0}), offset) << line;
        EXPECT_EQ(blocks.positionOf(offset), (TextPosition{line, 0})) << line;
        const long length = static_cast<long>(expected[static_cast<std::size_t>(line)].size());
        // The offset just before a line end belongs to the end of that line; the next offset
        // starts the following line. That is why the step below is the length plus one.
        EXPECT_EQ(blocks.positionOf(offset + length), (TextPosition{line, length})) << line;
        offset += length + 1;
    }
    EXPECT_EQ(blocks.positionOf(offset + 5),
              (TextPosition{kLines - 1, (kLines - 1) % 7}));  // clamped
}

TEST(LineBlocks, ReplacesLinesAcrossBlocksAndKeepsTheCounts) {
    std::u16string text;
    for (int i = 0; i < 300; ++i) text += u"line\n";
    LineBlocks blocks = linesOf(text);  // 301 lines, the last empty
    // The cases run one after another on the same blocks, so their order and line numbers depend
    // on each other. The count goes from 301 to 301, 293, 793, 94 and 95; removing 700 lines is
    // possible only after 500 were inserted.
    const struct {
        const char* story;
        long first, count;
        std::vector<std::u16string> replacement;
    } cases[] = {
        {"one line inside a block", 3, 1, {u"changed"}},
        {"lines across two blocks", 60, 10, {u"a", u"b"}},
        {"many lines inserted", 100, 0, std::vector<std::u16string>(500, u"new")},
        {"most lines removed", 1, 700, {u"joined"}},
        {"the first line", 0, 1, {u"first", u"second"}},
    };
    // A plain vector gets the same edits as the blocks and serves as the model to compare with.
    std::vector<std::u16string> expected = linesIn(blocks);
    for (const auto& c : cases) {
        Lines replacement;
        for (const auto& line : c.replacement) replacement.emplace_back(line);
        blocks.replaceLines(c.first, c.count, std::move(replacement));
        expected.erase(expected.begin() + c.first, expected.begin() + c.first + c.count);
        expected.insert(expected.begin() + c.first, c.replacement.begin(), c.replacement.end());
        ASSERT_EQ(linesIn(blocks), expected) << c.story;
        long units = 0;
        for (const auto& line : expected) units += static_cast<long>(line.size());
        // The length counts one unit for the line end between two lines, so there is one fewer
        // than there are lines: "ab" and "c" make 2 + 1 + 1 = 4.
        EXPECT_EQ(blocks.length(), units + static_cast<long>(expected.size()) - 1) << c.story;
        // Goes to an offset and back in the first line replaced, to show that the counts kept for
        // the blocks were updated. Column 1 exists in each case, as no replacement starts with an
        // empty line.
        EXPECT_EQ(blocks.positionOf(blocks.offsetOf({c.first, 1})), (TextPosition{c.first, 1}))
            << c.story;
    }
}

// A snapshot keeps the text it was taken from; the edit copies the block it changes.
TEST(LineBlocks, ASnapshotKeepsItsTextThroughLaterEdits) {
    LineBlocks blocks = linesOf(u"one\ntwo\nthree");
    const TextSnapshot before(blocks.share());
    // The arguments are line, column, number of units removed and the text put there. The next
    // call removes the two units "hr" from "three" and gives "tHRee".
    blocks.replaceInLine(1, 0, 3, u"2");
    blocks.replaceInLine(2, 1, 2, u"HR");
    blocks.replaceLines(0, 1, Lines{Line(u"1"), Line(u"1.5")});
    EXPECT_EQ(before.utf8(0), "one\ntwo\nthree");
    EXPECT_EQ(TextSnapshot(blocks.share()).utf8(0), "1\n1.5\n2\ntHRee");
    // 1 + 3 + 1 + 5 units in the four lines, and three line ends.
    EXPECT_EQ(blocks.length(), 13);
}

// CR LF in the input comes out as one LF. A surrogate without its partner can't be written in
// UTF-8 and becomes U+FFFD. In the last row the pair's first half is unit 4,096 and its second
// half the next one; converting the two apart would give two replacement characters instead of the
// emoji.
TEST(TextSnapshot, GivesUtf8WithOneNewLineBetweenLines) {
    const struct {
        const char* story;
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {"empty", u"", ""},
        {"ASCII lines", u"a\r\nb\n", "a\nb\n"},
        {"two and three bytes", u"caf\u00e9 \u20ac", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"a pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"a lone surrogate", std::u16string(1, char16_t{0xD800}) + u"x", "\xEF\xBF\xBDx"},
        {"a pair across the slice border", std::u16string(4095, u'a') + u"\U0001F600",
         std::string(4095, 'a') + "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        // The argument asks for spare room after the text, three bytes here, so that a caller can
        // add that much without a new allocation.
        const services::SecretText utf8 = TextSnapshot(linesOf(c.text).share()).utf8(3);
        EXPECT_EQ(utf8, c.utf8) << c.story;
        EXPECT_GE(utf8.capacity(), utf8.size() + 3) << c.story;
    }
}

// Save reads the same UTF-8 a piece at a time: pieces near their size whatever the lines, a
// long line parted between characters, and the progress at its total by the end.
TEST(TextSnapshot, GivesTheSameUtf8InPiecesOfAboutTheirSize) {
    constexpr std::size_t kPiece = TextSnapshot::Utf8Pieces::kPieceBytes;
    // Mixes characters of one, two, three and four UTF-8 bytes, so a cut at a fixed size could
    // fall inside any of these.
    std::u16string longLine;
    while (longLine.size() < 3 * kPiece) longLine += u"caf\u00e9 \U0001F600 \u20ac";
    std::u16string shortLines;
    while (shortLines.size() < 2 * kPiece) shortLines += u"one\n\ntwo \u00e9\n";
    const struct {
        const char* story;
        std::u16string text;
    } cases[] = {
        {"empty", u""},
        {"one line", u"a"},
        {"short lines, the last empty", shortLines},
        {"one long line between short ones", shortLines + longLine + u"\n" + shortLines},
        {"a pair across the slice border", std::u16string(4095, u'a') + u"\U0001F600"},
    };
    for (const auto& c : cases) {
        const LineBlocks blocks = linesOf(c.text);
        TextSnapshot::Utf8Pieces pieces{TextSnapshot(blocks.share())};
        std::string joined;
        std::size_t count = 0;
        // The loop ends on an empty optional, not on an empty piece: empty text still gives one
        // piece, of no bytes.
        while (const std::optional<std::string_view> piece = pieces.next()) {
            ++count;
            joined += *piece;
            // A piece may pass its size by up to 16,384 bytes, so a buffer of exactly kPieceBytes
            // may be too small.
            EXPECT_LE(piece->size(), kPiece + 4 * 4096) << c.story;
            // Each piece must be valid alone, which fails if a character is divided between two.
            EXPECT_TRUE(text::isValidUtf8(*piece)) << c.story;
        }
        EXPECT_EQ(joined, TextSnapshot(blocks.share()).utf8(0)) << c.story;
        EXPECT_GE(count, 1U) << c.story;
        // Keeps the pieces from being too small, such as one for each line. For empty text this
        // and the check above leave exactly one.
        EXPECT_LE(count, joined.size() / kPiece + 1) << c.story;
        EXPECT_EQ(pieces.done(), pieces.total()) << c.story;
        // Progress counts UTF-16 units and line ends, not the bytes given out: the last case has
        // 4,097 units but 4,099 bytes.
        EXPECT_EQ(pieces.total(), static_cast<std::uint64_t>(blocks.length())) << c.story;
    }
}

// Any line of a snapshot is found in its block, the first and last of every block included, and
// after edits that leave the blocks of different sizes.
TEST(TextSnapshot, GivesEachLineWhateverBlockItIsIn) {
    std::u16string text;
    const long lines = LineBlocks::kBlockLines * 3 + 5;
    std::u16string line = u"line 0\n";
    for (long number = 0; number < lines; ++number) {
        line[5] = static_cast<char16_t>(u'0' + number % 10);
        text += line;
    }
    LineBlocks blocks = linesOf(text);
    // Two lines removed near the start and a block's worth inserted further on: from here a line's
    // block can't be had by dividing its number by kBlockLines.
    blocks.replaceLines(1, 2, Lines{});
    blocks.replaceLines(LineBlocks::kBlockLines * 2, 0,
                        Lines(LineBlocks::kBlockLines, Line(u"new")));
    const TextSnapshot snapshot(blocks.share());
    ASSERT_EQ(snapshot.lineCount(), blocks.lineCount());
    for (long line = 0; line < blocks.lineCount(); ++line)
        ASSERT_EQ(snapshot.line(line), blocks.line(line)) << line;
}

}  // namespace
}  // namespace kestrelle::text_buffer
