// SPDX-License-Identifier: MIT
#include "engine/password_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/file_work.h"
#include "engine_test_support.h"

namespace kestrelle::engine::testing {
namespace {

// Twelve characters of four bytes each, 48 bytes in all. Accepting them shows that the length
// limit counts characters and not bytes; one more makes the password too long.
const std::string kTwelveEmoji = "😀😁😂🤣😃😄😅😆😉😊😋😎";

struct AcceptedPassword {
    // Becomes part of the test's name through the lambda given to the suite, so it must be unique
    // in its suite and hold nothing but letters, digits and underscores.
    const char* name;
    std::string typed;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, so a
// failure prints the row's name instead of the typed bytes. It must stay in the namespace of the
// struct.
void PrintTo(const AcceptedPassword& row, std::ostream* out) {
    *out << row.name;
}

class AcceptedPasswords : public ::testing::TestWithParam<AcceptedPassword> {};

// Accepted means that unprotecting the file it protected accepts it again, under every scheme.
TEST_P(AcceptedPasswords, UnprotectWhatTheyProtected) {
    const std::string& typed = GetParam().typed;
    // A password refused here ends the test at once, since the round trip below would say nothing
    // more about it.
    ASSERT_EQ(refusePassword(PasswordUse::Protecting, typed), std::nullopt);
    TempFolder folder;
    writeFile(folder.path("note.txt"), "text\r\n");
    // One folder serves the three schemes: each round protects note.txt into note.kst, and
    // unprotecting writes note.txt again for the next round.
    for (int scheme = 1; scheme <= 3; ++scheme) {
        protectUnder(scheme, folder.path("note.txt"), typed);
        RecordingProgress progress;
        const files::Result result = unprotectFile(folder.path("note.kst"), typed, progress);
        EXPECT_EQ(result.outcome, files::Outcome::Completed)
            << "scheme " << scheme << ": " << result.reason;
    }
}

// The rows sit at or below the limit of twelve characters. Spaces count: "pw" with ten trailing
// spaces is exactly twelve and is accepted, and leading spaces are allowed too.
INSTANTIATE_TEST_SUITE_P(
    Typed, AcceptedPasswords,
    ::testing::Values(AcceptedPassword{"Letters", "Secret"},
                      AcceptedPassword{"LeadingSpaces", "  pw"},
                      AcceptedPassword{"DigitsAndPunctuation", "4 p@ss, 99!"},
                      AcceptedPassword{"TwelveAscii", "Kestrelle-12"},
                      AcceptedPassword{"TwelveTwoByteCharacters", "ÄÖÜäöüßéèêëà"},
                      AcceptedPassword{"TwelveFourByteCharacters", kTwelveEmoji},
                      AcceptedPassword{"TrailingSpacesUpToTwelve", "pw          "}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedPassword {
    const char* name;
    std::string typed;
    // The exact refusal matters, since a password can break two rules. "Kestrelle-123" followed by
    // byte 1 is both too long and holds a control character, and the control character must be the
    // one reported.
    PasswordRefusal refusal;
};
void PrintTo(const RefusedPassword& row, std::ostream* out) {
    *out << row.name;
}

class RefusedPasswords : public ::testing::TestWithParam<RefusedPassword> {};

// Spaces alone count as empty, yet trailing spaces after other characters count toward the limit,
// so "pw" with eleven of them is too long. The malformed rows cover overlong forms, a surrogate
// and a code point above U+10FFFF, which UTF-8 forbids even though their bytes look like
// sequences.
TEST_P(RefusedPasswords, AreRefusedForProtecting) {
    EXPECT_EQ(refusePassword(PasswordUse::Protecting, GetParam().typed), GetParam().refusal);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Typed, RefusedPasswords, ::testing::Values(
    RefusedPassword{"Empty", "", PasswordRefusal::Empty},
    RefusedPassword{"SpacesOnly", "   ", PasswordRefusal::Empty},
    RefusedPassword{"ThirteenAscii", "Kestrelle-123", PasswordRefusal::TooLong},
    RefusedPassword{"ThirteenFourByteCharacters", kTwelveEmoji + "😍", PasswordRefusal::TooLong},
    RefusedPassword{"TrailingSpacesCountTowardTwelve", "pw           ", PasswordRefusal::TooLong},
    RefusedPassword{"ByteTwoIsAMapCode", "pw\x02", PasswordRefusal::ControlCharacter},
    RefusedPassword{"Tab", "p\tw", PasswordRefusal::ControlCharacter},
    RefusedPassword{"CarriageReturn", "pw\rx", PasswordRefusal::ControlCharacter},
    RefusedPassword{"LineFeed", "pw\nx", PasswordRefusal::ControlCharacter},
    RefusedPassword{"Delete", "pw\x7f", PasswordRefusal::ControlCharacter},
    RefusedPassword{"Nul", std::string("p\0w", 3), PasswordRefusal::ControlCharacter},
    RefusedPassword{"ControlInALongPassword", "Kestrelle-123\x01", PasswordRefusal::ControlCharacter},
    RefusedPassword{"Latin1Letters", "Gr\xfc\xdf" "e", PasswordRefusal::NotUtf8},
    RefusedPassword{"TruncatedSequence", "pw\xc3", PasswordRefusal::NotUtf8},
    RefusedPassword{"LoneContinuationByte", "pw\x80", PasswordRefusal::NotUtf8},
    RefusedPassword{"OverlongTwoBytes", "pw\xc0\xaf", PasswordRefusal::NotUtf8},
    RefusedPassword{"OverlongThreeBytes", "pw\xe0\x80\xaf", PasswordRefusal::NotUtf8},
    RefusedPassword{"Surrogate", "pw\xed\xa0\x80", PasswordRefusal::NotUtf8},
    RefusedPassword{"BeyondUnicode", "pw\xf4\x90\x80\x80", PasswordRefusal::NotUtf8}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(PasswordsWhenUnprotecting, OnlyAnEmptyOneIsRefusedAnyOtherIsCompared) {
    EXPECT_EQ(refusePassword(PasswordUse::Unprotecting, ""), PasswordRefusal::Empty);
    // Spaces alone are treated as empty for this use as well.
    EXPECT_EQ(refusePassword(PasswordUse::Unprotecting, "   "), PasswordRefusal::Empty);
    // Each of these is refused for protecting: one is too long, one holds a control character and
    // one is not UTF-8. The last literal is split because a hex escape takes every hex digit after
    // it, and would otherwise swallow the "e".
    for (const std::string typed : {"Kestrelle-123", "pw\x02",
                                    "Gr\xfc\xdf"
                                    "e"}) {
        EXPECT_EQ(refusePassword(PasswordUse::Unprotecting, typed), std::nullopt) << typed;
    }
}

}  // namespace
}  // namespace kestrelle::engine::testing
