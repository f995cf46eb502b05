// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace kestrelle::passphrases {

// How hard a passphrase is to guess, in words a user reads at a glance.
enum class StrengthLevel { VeryWeak, Weak, Fair, Good, Strong };
inline constexpr int kStrengthLevels = 5;

// Below this many guesses (as a power of ten) a new passphrase gets the weak-passphrase
// warning: an attacker with a few machines tries that many in weeks, even against scrypt.
inline constexpr double kWeakBelowLog10Guesses = 10;

struct PassphraseStrength {
    double log10Guesses = 0;  // zxcvbn's estimate of the guesses an attacker needs
    StrengthLevel level = StrengthLevel::VeryWeak;
};

// zxcvbn's estimate: it knows common passwords, names, words, keyboard walks, dates and
// substitutions, so "Password1!" is very weak though it is long and mixed.
PassphraseStrength estimateStrength(std::string_view passphrase);

bool isWeak(const PassphraseStrength& strength);
bool isWeakPassphrase(std::string_view passphrase);

// "very weak" ... "strong".
std::string_view levelWord(StrengthLevel level);

// The level and the guesses, as shown under a passphrase box: "fair: about 10^12 guesses".
std::string describeStrength(const PassphraseStrength& strength);

// The warning about a weak new passphrase, the same in the windows and on the terminal.
std::string weakPassphraseWarning(const PassphraseStrength& strength);

}  // namespace kestrelle::passphrases
