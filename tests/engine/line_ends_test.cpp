// SPDX-License-Identifier: MIT
// Counting lines without visiting them gives the line splitter's count, however the bytes are cut.
#include "engine/line_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/line_splitter.h"
#include "files/bytes.h"

namespace kestrelle::engine::testing {
namespace {

// Stands in for a real consumer of LineSplitter: line starts and content are ignored, and each
// lineEnd call adds one. The expected numbers in the test below thus come from the splitter
// itself, not from figures worked out by hand.
class SplitterCount {
public:
    void lineStart() {}
    void content(std::span<const unsigned char>) {}
    void lineEnd() { ++lines; }
    std::int64_t lines = 0;
};

std::int64_t splitterLines(std::string_view text) {
    SplitterCount count;
    LineSplitter splitter(count);
    splitter.feed(files::bytesOf(text));
    splitter.finish();
    return count.lines;
}

// Every text of up to six bytes drawn from a letter, CR and LF.
std::vector<std::string> smallTexts() {
    // The vector is both the result and the queue of texts still to be extended. It grows from the
    // empty text to 1 + 3 + 9 + 27 + 81 + 243 + 729 = 1093 texts.
    std::vector<std::string> texts{""};
    // An index, because push_back may move the elements and would invalidate an iterator or a
    // range-based loop.
    for (std::size_t first = 0; first < texts.size(); ++first) {
        if (texts[first].size() == 6) continue;
        for (char byte : {'a', '\r', '\n'}) texts.push_back(texts[first] + byte);
    }
    return texts;
}

TEST(LineEndCounter, CountsAsTheSplitterDoesWhereverTheBytesAreCut) {
    for (const std::string& text : smallTexts()) {
        const std::int64_t expected = splitterLines(text);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            // Starting at the first cut allows empty pieces as well. A two-byte text is cut in six
            // ways, and the cut at 1 parts a CR from its LF, which must still count as one line
            // end.
            for (std::size_t secondCut = cut; secondCut <= text.size(); ++secondCut) {
                LineEndCounter counter;
                const auto bytes = files::bytesOf(text);
                counter.feed(bytes.first(cut));
                counter.feed(bytes.subspan(cut, secondCut - cut));
                counter.feed(bytes.subspan(secondCut));
                ASSERT_EQ(counter.lines(), expected)
                    << "text of " << text.size() << " bytes cut at " << cut << " and " << secondCut;
            }
        }
    }
}

TEST(LineEndCounter, EndedCountsOnlyTheLinesWhoseEndWasSeen) {
    LineEndCounter counter;
    // CR LF is one end and the lone CR another, so two lines have ended; "thr" has no end yet but
    // is a third line.
    counter.feed(files::bytesOf("one\r\ntwo\rthr"));
    EXPECT_EQ(counter.ended(), 2);
    EXPECT_EQ(counter.lines(), 3);
}

TEST(CarriageReturns, AreCountedInTextsOfEveryLengthAroundTheVectorChunks) {
    std::string text;
    // Steps of 7 and 61 are odd, so the carriage returns fall at shifting offsets within chunks
    // whose size is a power of two.
    for (std::size_t i = 0; i < 1000; ++i) text += i % 7 == 0 || i % 61 == 0 ? '\r' : 'x';
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const std::string_view part = std::string_view(text).substr(0, length);
        ASSERT_EQ(countCarriageReturns(files::bytesOf(part)),
                  static_cast<std::size_t>(std::count(part.begin(), part.end(), '\r')))
            << length;
    }
}

TEST(CarriageReturns, AChunkOfNothingButCarriageReturnsDoesNotOverflowItsCount) {
    // One byte counts to 255 at most, so a tally kept in bytes would wrap here unless it were
    // added to a wider one in time.
    const std::string text(4096, '\r');
    EXPECT_EQ(countCarriageReturns(files::bytesOf(text)), text.size());
}

}  // namespace
}  // namespace kestrelle::engine::testing
