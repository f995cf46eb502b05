// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>

#include "rich_text_fixtures.h"
#include "text/document_tables.h"
#include "text/rtf_reader.h"
#include "text/utf8.h"

namespace kestrelle::text {
namespace {

constexpr std::size_t kHugeName = 1'000'000;

// Leaves the outermost group open, so that callers can append body text; they must add the closing
// brace themselves. \deff0 makes the named font the default, so the body needs no \f0 to use it.
std::string fontTableOf(const std::string& name) {
    return R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss )" + name + ";}}";
}

// A 1 MB font name and 4,000 bold switches once took 4 GB, every run a copy of its format.
TEST(RtfResourceBounds, RunsOfALongFontNameShareTheirFormats) {
    constexpr std::size_t kSwitches = 4000;
    std::string rtf = fontTableOf(std::string(kHugeName, 'N'));
    // The space after \b and \b0 only ends the control word, so each turn adds the runs "x" (bold)
    // and "y" (not bold): 8,000 runs for 4,000 turns.
    for (std::size_t i = 0; i < kSwitches; ++i) rtf += R"(\b x\b0 y)";
    rtf += "}";

    const Document document = readRtf(rtf);

    ASSERT_EQ(document.paragraphs.size(), 1u);
    const auto& runs = document.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2 * kSwitches);
    // A set of addresses, not of values: equal formats held in separate copies would count
    // separately and fail the check for two, the bold one and the plain one.
    std::set<const CharacterFormat*> formats;
    for (const text::Run& run : runs) formats.insert(run.format.get());
    EXPECT_EQ(formats.size(), 2u);
    EXPECT_EQ(runs[0].format->fontFamily, std::string(kLongestFontName, 'N'));
    EXPECT_TRUE(fixtures::isWellFormed(document));
}

// More formats in turn than the reader remembers: each one met again is the same object, and of
// its own size.
TEST(RtfResourceBounds, FormatsMetAgainAfterManyOthersAreTheSameObjects) {
    constexpr int kSizes = 150;
    constexpr int kSmallest = 10;  // half points
    std::string rtf = R"({\rtf1\ansi )";
    for (int round = 0; round < 2; ++round) {
        // Each group restores the format when it closes, so only the size differs between runs.
        // Neighbours never share a size, even where the rounds meet (159 half points, then 10), so
        // no two runs join and there are 300.
        for (int halfPoints = kSmallest; halfPoints < kSmallest + kSizes; ++halfPoints) {
            rtf += R"({\fs)" + std::to_string(halfPoints) + " x}";
        }
    }
    rtf += "}";

    const Document document = readRtf(rtf);

    ASSERT_EQ(document.paragraphs.size(), 1u);
    const auto& runs = document.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u * kSizes);
    for (int i = 0; i < kSizes; ++i) {
        // From 5 points at i = 0 to 79.5 at i = 149. This catches a remembered format handed out
        // for the wrong size; the next check compares the pointers, so an equal copy would not
        // pass.
        EXPECT_EQ(runs[i].format->pointSize, (kSmallest + i) / 2.0);
        EXPECT_EQ(runs[i].format, runs[i + kSizes].format) << i;
    }
}

TEST(RtfResourceBounds, ALongFontNameIsCutWhereACharacterEnds) {
    // "é" takes two bytes; after the leading "x" the bound falls inside one of them.
    std::string name = "x";
    while (name.size() <= kHugeName) name += "\\'e9";
    // The two extra spaces must not count towards the name, which still has to start with "x".
    // Characters end at odd sizes (1, 3, 5), so an even bound leaves one byte unused: a bound of 4
    // would keep "xé", 3 bytes.
    const Document document = readRtf(fontTableOf("  " + name) + " text}");

    ASSERT_EQ(document.paragraphs.size(), 1u);
    const std::string& family = document.paragraphs[0].runs[0].format->fontFamily;
    EXPECT_EQ(family.size(), kLongestFontName - 1);
    EXPECT_TRUE(family.starts_with("x\u00E9\u00E9"));
    EXPECT_TRUE(isValidUtf8(family));
}

TEST(RtfResourceBounds, FontsAndColoursBeyondTheTablesBoundsAreDropped) {
    std::string rtf = R"({\rtf1\ansi{\fonttbl)";
    // Runs to kMostFonts inclusive, one entry more than the table holds; the colour loop below
    // does the same. Numbering starts at 0, so the last entry kept is the bound less one.
    for (std::size_t f = 0; f <= kMostFonts; ++f) {
        rtf += R"({\f)" + std::to_string(f) + " Font" + std::to_string(f) + ";}";
    }
    rtf += R"(}{\colortbl)";
    for (std::size_t c = 0; c <= kMostColours; ++c) rtf += R"(\red1\green2\blue3;)";
    const std::string lastKept = std::to_string(kMostFonts - 1);
    const std::string firstDropped = std::to_string(kMostFonts);
    rtf += R"(}\f)" + lastKept + R"(\cf)" + std::to_string(kMostColours - 1) + R"( kept\f)" +
           firstDropped + R"(\cf)" + std::to_string(kMostColours) + " dropped}";

    const Document document = readRtf(rtf);

    ASSERT_EQ(document.paragraphs.size(), 1u);
    const auto& runs = document.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].format->fontFamily, "Font" + lastKept);
    EXPECT_EQ(runs[0].format->colour, 0x010203u);
    // A number past the bound reads as no font and no colour, rather than leaving those of the run
    // before in force.
    EXPECT_EQ(runs[1].format->fontFamily, "");
    EXPECT_EQ(runs[1].format->colour, std::nullopt);
}

// A type of the test's own, which the reader cannot know and so can only let through.
struct SinkFailure {};

// The callback that receives paragraphs throws in both cases. Only std::bad_alloc becomes
// RtfReadError; a caller's own exception must arrive with its type unchanged.
TEST(RtfResourceBounds, RunningOutOfMemoryIsTheOneReadError) {
    const std::string rtf = R"({\rtf1 A\par B})";
    EXPECT_THROW(readRtf(rtf, [](Paragraph&) { throw std::bad_alloc(); }), RtfReadError);
    EXPECT_THROW(readRtf(rtf, [](Paragraph&) { throw SinkFailure(); }), SinkFailure);
}

}  // namespace
}  // namespace kestrelle::text
