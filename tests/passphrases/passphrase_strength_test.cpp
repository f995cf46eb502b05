// SPDX-License-Identifier: MIT
#include "passphrases/passphrase_strength.h"

#include <gtest/gtest.h>

#include "passphrases/passphrase_generator.h"

namespace kestrelle::passphrases {
namespace {

// zxcvbn knows common passwords and their decorations, so length alone does not make strength.
TEST(PassphraseStrength, WeakIsWhatZxcvbnFindsGuessableNotWhatIsShort) {
    // Each row gives the exact weak verdict but just an upper bound for the level, so an estimate
    // below `atMost` still passes as long as it stays on the right side of the weak line.
    const struct {
        const char* passphrase;
        bool weak;
        StrengthLevel atMost;
    } rows[] = {
        {"password1", true, StrengthLevel::VeryWeak},
        {"Password1!", true, StrengthLevel::VeryWeak},
        {"aaaaaaaaaaaaaaaaaaaaaaaa", true, StrengthLevel::VeryWeak},
        {"hello world", true, StrengthLevel::Weak},
        {"kx7#Qm2p", false, StrengthLevel::Good},
        {"correct horse battery staple", false, StrengthLevel::Strong},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.passphrase);
        const PassphraseStrength strength = estimateStrength(row.passphrase);
        EXPECT_EQ(isWeak(strength), row.weak);
        EXPECT_EQ(isWeakPassphrase(row.passphrase), row.weak);
        EXPECT_LE(strength.level, row.atMost);
        // Ties the verdict to the order of the enum: VeryWeak and Weak must sort below Fair, and a
        // level moved across that line changes who is warned.
        EXPECT_EQ(strength.level < StrengthLevel::Fair, row.weak);
    }
}

TEST(PassphraseStrength, AGeneratedPassphraseIsStrong) {
    const PassphraseStrength strength = estimateStrength(generatePassphrase());
    EXPECT_EQ(strength.level, StrengthLevel::Strong);
    // The passphrase differs on each run, so the bound leaves room: ten words drawn from 7776 give
    // about 129 bits, near 10^38.9 guesses.
    EXPECT_GT(strength.log10Guesses, 30);
}

TEST(PassphraseStrength, IsDescribedByItsLevelAndGuesses) {
    // The strength holds the base-10 logarithm of the guesses. Small counts are written out,
    // 10^3.41 being about 2570, while large ones keep the whole part of the exponent: 9.99 reads
    // 10^9, not 10^10. A logarithm of 0 is one guess, in the singular.
    const struct {
        PassphraseStrength strength;
        const char* description;
    } rows[] = {
        {{0, StrengthLevel::VeryWeak}, "very weak: about 1 guess"},
        {{3.41, StrengthLevel::VeryWeak}, "very weak: about 2570 guesses"},
        {{9.99, StrengthLevel::Weak}, "weak: about 10^9 guesses"},
        {{12.5, StrengthLevel::Fair}, "fair: about 10^12 guesses"},
        {{16, StrengthLevel::Good}, "good: about 10^16 guesses"},
        {{38.9, StrengthLevel::Strong}, "strong: about 10^38 guesses"},
    };
    for (const auto& row : rows) EXPECT_EQ(describeStrength(row.strength), row.description);
    EXPECT_EQ(weakPassphraseWarning({3.41, StrengthLevel::VeryWeak}),
              "This Passphrase is very weak: it could be found in about 2570 guesses, which "
              "makes the file easier to break into.");
}

}  // namespace
}  // namespace kestrelle::passphrases
