// SPDX-License-Identifier: MIT
#include "engine/scheme_digits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/schemes.h"
#include "engine_test_support.h"
#include "files/bytes.h"

namespace kestrelle::engine::testing {
namespace {

// Checks how the scheme is drawn, written as a line of five digit codes and read back.
// drawSchemeDigits seeds the generator from the clock before each of five draws, and the digit
// written third, which is the first one drawn, is the scheme. SchemeLineReader finds that digit
// again from the bytes, however they are split between calls to feed. Scripted clocks and
// generators make each draw predictable.
TEST(DrawSchemeDigits, WritesSecondThirdFirstFourthFifthDrawAndReseedsBeforeEach) {
    ScriptedClock clock;
    ScriptedRandom random({1, 2, 3, 3, 2});
    const SchemeDigits digits = drawSchemeDigits(clock, random);
    EXPECT_EQ(digits.written, (std::array<int, 5>{2, 3, 1, 3, 2}));
    EXPECT_EQ(digits.scheme(), 1);
    EXPECT_EQ(random.seeds, std::vector<double>(5, clock.secondsSinceMidnight()));
}

// A fraction r gives the digit int(3r) + 1.
class FractionScript final : public services::RandomNumbers {
public:
    explicit FractionScript(double fraction) : fraction_(fraction) {}
    void randomize(double) override {}
    double next() override { return fraction_; }

private:
    double fraction_;
};

TEST(DrawSchemeDigits, SplitsTheUnitIntervalIntoThirds) {
    // The rows stand on both sides of each third: 3 * 0.3333 = 0.9999 gives digit 1, and 3 *
    // 0.3334 = 1.0002 gives digit 2.
    const struct {
        double fraction;
        int digit;
    } rows[] = {{0.0, 1}, {0.3333, 1}, {0.3334, 2}, {0.6666, 2}, {0.6667, 3}, {0.9999999, 3}};
    ScriptedClock clock;
    for (const auto& row : rows) {
        FractionScript random(row.fraction);
        EXPECT_EQ(drawSchemeDigits(clock, random).scheme(), row.digit) << row.fraction;
    }
}

// Digits must be 1 to 3, as each one less is the index of its code.
std::string codes(std::initializer_list<int> digits) {
    std::string line;
    for (int digit : digits) line += static_cast<char>(kSchemeDigitCodes[digit - 1]);
    return line;
}

int schemeOf(const std::string& line) {
    SchemeLineReader reader;
    reader.feed(files::bytesOf(line));
    return reader.scheme();
}

TEST(SchemeLine, HoldsTheFiveDigitCodesAndReadsBackAsTheThird) {
    const SchemeDigits digits{{3, 1, 2, 2, 3}};
    EXPECT_EQ(schemeLine(digits), codes({3, 1, 2, 2, 3}));
    EXPECT_EQ(schemeOf(schemeLine(digits)), 2);
}

// Characters before the first digit code don't count, and each later one that is no code repeats
// the digit before it. So "ab", code 3, "c" gives only 3, 3 and no scheme, while one more
// character makes it 3, 3, 3 and scheme 3.
TEST(SchemeLine, ReaderRepeatsTheLastDigitForOtherCharacters) {
    const struct {
        std::string line;
        int scheme;
    } rows[] = {
        {"", 0},
        {"xyz", 0},
        {codes({1, 2}), 0},
        {codes({1, 2}) + "x", 2},
        {codes({3, 1}) + "\n" + codes({2}), 1},
        {"ab" + codes({3}) + "c", 0},
        {"ab" + codes({3}) + "cd", 3},
        {codes({2}) + "zz" + codes({1}), 2},
        {codes({1, 1, 3, 2, 2}) + "trailing", 3},
    };
    for (const auto& row : rows) EXPECT_EQ(schemeOf(row.line), row.scheme) << row.line;
}

TEST(SchemeLine, ReaderGivesTheSameSchemeFedByteByByte) {
    const std::string line = "q" + codes({2}) + "r" + codes({1, 3});
    SchemeLineReader reader;
    for (char byte : line) reader.feed(files::bytesOf(std::string(1, byte)));
    EXPECT_EQ(reader.scheme(), schemeOf(line));
    // The fixed value is needed as well, since both ways of feeding could agree on a wrong scheme.
    EXPECT_EQ(reader.scheme(), 1);
}

}  // namespace
}  // namespace kestrelle::engine::testing
