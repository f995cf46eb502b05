// SPDX-License-Identifier: MIT
// The properties every map must have, checked on the tables the writer and reader use.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/schemes.h"
#include "engine/translation_tables.h"

namespace kestrelle::engine {
namespace {

using Codes = std::set<unsigned char>;

// The result is a set, so two characters that share a code make it smaller than `count`. That is
// how the tests below notice a map that can't be undone.
Codes imagesOf(const ByteTable& table, char first, int count) {
    Codes images;
    for (int i = 0; i < count; ++i) images.insert(table[static_cast<unsigned char>(first + i)]);
    return images;
}

// Both ends are included. The loop counts in int because an unsigned char could never pass 0xFF
// and the loop would not end.
Codes range(int first, int last) {
    Codes codes;
    for (int code = first; code <= last; ++code) codes.insert(static_cast<unsigned char>(code));
    return codes;
}

Codes joined(Codes a, const Codes& b) {
    a.insert(b.begin(), b.end());
    return a;
}

const Codes kCapitals = range('A', 'Z');

// Bytes that never occur in UTF-8, and those that only unassigned planes, private use and rare
// scripts use; all other upper-half bytes belong to the text of common scripts.
const Codes kNeverInUtf8 = joined(range(0xC0, 0xC1), range(0xF5, 0xFF));
const Codes kRareInUtf8 = {0xF1, 0xF2, 0xF4, 0xDC, 0xDD, 0xDE, 0xDF, 0xEE, 0xCD, 0xF3};
// Control codes that real text files hold (or that end lines or files) and no map may use.
const Codes kControlsInText = {0, 8, 9, 10, 12, 13, 26, 27};

// Each test here runs for schemes 1, 2 and 3, the parameter being the scheme number.
class SchemeMaps : public ::testing::TestWithParam<int> {};

TEST_P(SchemeMaps, UpperCaseMapIsAPermutationOfCapitalsWithoutFixedPoints) {
    const ByteTable& body = protectTable(GetParam(), LineKind::Body);
    // Twenty-six capitals that give all twenty-six capitals can't share an image, so this one
    // comparison proves the permutation.
    EXPECT_EQ(imagesOf(body, 'A', 26), kCapitals);
    for (unsigned char capital : kCapitals) EXPECT_NE(body[capital], capital) << capital;
}

// Capitals on a password line don't follow the scheme, although those in the body do.
TEST_P(SchemeMaps, PasswordCapitalsAreSchemeOnesUpperCaseMap) {
    const ByteTable& password = protectTable(GetParam(), LineKind::Password);
    const ByteTable& schemeOne = protectTable(1, LineKind::Body);
    for (unsigned char capital : kCapitals) EXPECT_EQ(password[capital], schemeOne[capital]);
}

TEST_P(SchemeMaps, SmallLettersUseThirteenRareControlCodesAndTheBytesUtf8NeverHolds) {
    const Codes codes = imagesOf(protectTable(GetParam(), LineKind::Body), 'a', 26);
    // All codes must differ, or two letters would come back as one.
    ASSERT_EQ(codes.size(), 26u);
    Codes controls, upperHalf;
    // A code from 32 to 127 would land in upperHalf and fail the comparison below, so printable
    // ASCII is ruled out as well.
    for (unsigned char code : codes) (code < 32 ? controls : upperHalf).insert(code);
    EXPECT_EQ(controls.size(), 13u);
    for (unsigned char code : controls) EXPECT_FALSE(kControlsInText.contains(code)) << +code;
    // 0xC0 and 0xC1 with 0xF5 to 0xFF are 2 + 11 = 13 bytes, which with the 13 control codes cover
    // the 26 letters.
    EXPECT_EQ(upperHalf, kNeverInUtf8);
}

// Ten digits have to fill a set of ten codes, so each digit has a code of its own.
TEST_P(SchemeMaps, DigitsUseTheTenRareUpperHalfCodes) {
    EXPECT_EQ(imagesOf(protectTable(GetParam(), LineKind::Body), '0', 10), kRareInUtf8);
}

TEST_P(SchemeMaps, SmallLettersMapTheSameOnBothKindsOfLine) {
    const ByteTable& password = protectTable(GetParam(), LineKind::Password);
    const ByteTable& body = protectTable(GetParam(), LineKind::Body);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const auto plain = static_cast<unsigned char>(letter);
        EXPECT_EQ(password[plain], body[plain]) << letter;
    }
}

TEST_P(SchemeMaps, OnlyLettersAndBodyDigitsChange) {
    for (LineKind kind : {LineKind::Password, LineKind::Body}) {
        const ByteTable& table = protectTable(GetParam(), kind);
        for (int byte = 0; byte < 256; ++byte) {
            const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
            const bool digit = byte >= '0' && byte <= '9';
            const bool substituted = letter || (digit && kind == LineKind::Body);
            EXPECT_EQ(table[byte] != byte, substituted) << byte;
            // No other byte may turn into CR or LF and neither of them may change, or a translated
            // line would break in two or run into the next.
            EXPECT_EQ(table[byte] == '\r' || table[byte] == '\n', byte == '\r' || byte == '\n')
                << byte;
        }
    }
}

TEST_P(SchemeMaps, RestoringUndoesEverySubstitution) {
    for (LineKind kind : {LineKind::Password, LineKind::Body}) {
        const ByteTable& protect = protectTable(GetParam(), kind);
        const ByteTable& restore = restoreTable(GetParam(), kind);
        for (int byte = 0; byte < 256; ++byte) {
            // Bytes that protect leaves alone are skipped, because restore may change them: 0xFC
            // stays 0xFC when protected but is restored to a small letter. Text holding such bytes
            // is refused before it is protected.
            if (protect[byte] != byte) {
                EXPECT_EQ(restore[protect[byte]], byte) << byte;
            }
        }
    }
}

// Digits stay as they are on password lines, so a digit code found there stands for itself and
// must not become a digit.
TEST_P(SchemeMaps, RestoringPasswordLinesLeavesDigitCodesAlone) {
    const ByteTable& restore = restoreTable(GetParam(), LineKind::Password);
    for (unsigned char code : kRareInUtf8) EXPECT_EQ(restore[code], code);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeMaps, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Scheme" + std::to_string(info.param); });

TEST(Schemes, HaveThreeDifferentUpperCaseMaps) {
    std::set<std::string> maps;
    for (int scheme = 1; scheme <= 3; ++scheme) {
        std::string capitals;
        for (char capital = 'A'; capital <= 'Z'; ++capital)
            capitals += static_cast<char>(
                protectTable(scheme, LineKind::Body)[static_cast<unsigned char>(capital)]);
        // Each scheme adds its images of A to Z as one string, so two equal maps would leave fewer
        // than three entries.
        maps.insert(capitals);
    }
    EXPECT_EQ(maps.size(), 3u);
}

TEST(Schemes, DifferInWhichLetterAndDigitGetsWhichCode) {
    // One letter from each half of the alphabet and one digit serve as samples. The other letters
    // and digits are not compared here.
    for (char plain : std::string("aq0")) {
        std::set<unsigned char> codes;
        for (int scheme = 1; scheme <= 3; ++scheme)
            codes.insert(protectTable(scheme, LineKind::Body)[static_cast<unsigned char>(plain)]);
        EXPECT_EQ(codes.size(), 3u) << plain;
    }
}

TEST(Schemes, UseEveryAllowedUpperHalfByteAndNoOther) {
    Codes upperHalf;
    for (int scheme = 1; scheme <= 3; ++scheme) {
        // Only ASCII goes in, because upper-half bytes map to themselves and would put all 128 of
        // them in the set.
        for (int byte = 0; byte < 128; ++byte) {
            const unsigned char code = protectTable(scheme, LineKind::Body)[byte];
            if (code >= 128) upperHalf.insert(code);
        }
    }
    // The 13 bytes for letters and the 10 for digits make 23 in all.
    EXPECT_EQ(upperHalf, joined(kNeverInUtf8, kRareInUtf8));
}

TEST(Schemes, DigitCodesAreTwoUpperHalfAndOneControlCode) {
    const Codes codes(kSchemeDigitCodes.begin(), kSchemeDigitCodes.end());
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](auto code) { return code >= 128; }), 2);
    EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](auto code) { return code < 32; }), 1);
    for (unsigned char code : codes) {
        // A CR or LF among the codes would end the digit line early.
        EXPECT_FALSE(code == '\r' || code == '\n') << +code;
        EXPECT_FALSE(code >= '0' && code <= '9') << +code;
    }
}

// 0 is what SchemeLineReader gives for a line with too few digits, so the tables must accept
// numbers outside 1 to 3 and then change nothing.
TEST(Schemes, NoSchemeLeavesEveryByteAlone) {
    for (int scheme : {0, 4, -1}) {
        for (LineKind kind : {LineKind::Password, LineKind::Body}) {
            for (int byte = 0; byte < 256; ++byte) {
                EXPECT_EQ(protectTable(scheme, kind)[byte], byte);
                EXPECT_EQ(restoreTable(scheme, kind)[byte], byte);
            }
        }
    }
}

TEST(Substitution, PasswordOfCapitalsAndDigitsIsTheSameUnderEveryScheme) {
    const std::string line = translated("AZ09", protectTable(1, LineKind::Password));
    // The two capitals come first and are replaced, while the digits after them stay readable.
    EXPECT_EQ(line.substr(2), "09");
    for (int scheme = 2; scheme <= 3; ++scheme)
        EXPECT_EQ(translated("AZ09", protectTable(scheme, LineKind::Password)), line);
}

// Capitals become capitals and small letters become control or upper-half codes, so a password
// typed in the wrong case gives a different line.
TEST(Substitution, PasswordLettersAreMatchedByExactCase) {
    const ByteTable& table = protectTable(2, LineKind::Password);
    EXPECT_NE(translated("Kestrel", table), translated("kESTREL", table));
}

TEST(Substitution, BodyLineOfLettersSpaceAndDigitsKeepsItsLengthAndSpace) {
    // kSchemes counts from 0, so index 2 is scheme 3. In the same way smallLetters[0] is the code
    // for "a", and digits[1] the code for "1".
    const Scheme& scheme = kSchemes[2];
    const std::string expected{
        static_cast<char>(scheme.smallLetters[0]), static_cast<char>(scheme.smallLetters[1]),
        static_cast<char>(scheme.smallLetters[2]), ' ',
        static_cast<char>(scheme.digits[1]),       static_cast<char>(scheme.digits[2]),
        static_cast<char>(scheme.digits[3])};
    EXPECT_EQ(translated("abc 123", protectTable(3, LineKind::Body)), expected);
}

// Shows why such bytes can't be protected: the codes for "e" and "7" pass through protect
// unchanged, then restore takes them for its own work and gives "e7".
TEST(Substitution, CodesOfTheMapsInTheSourceComeBackAsLettersAndDigits) {
    const Scheme& scheme = kSchemes[0];
    const std::string source{static_cast<char>(scheme.smallLetters[4]),
                             static_cast<char>(scheme.digits[7])};
    const std::string line = translated(source, protectTable(1, LineKind::Body));
    EXPECT_EQ(line, source);
    EXPECT_EQ(translated(line, restoreTable(1, LineKind::Body)), "e7");
}

}  // namespace
}  // namespace kestrelle::engine
