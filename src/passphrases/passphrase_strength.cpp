// SPDX-License-Identifier: MIT
#include "passphrases/passphrase_strength.h"

#include <sodium.h>
#include <zxcvbn.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrelle::passphrases {

namespace {

// The lowest log10 of the guesses of each level above VeryWeak. Weak ends where the warning
// does, so that no passphrase called fair or better is warned about.
constexpr std::array<double, kStrengthLevels - 1> kLevelStarts{6, kWeakBelowLog10Guesses, 14, 18};

StrengthLevel levelOf(double log10Guesses) {
    int level = 0;
    while (level < kStrengthLevels - 1 && log10Guesses >= kLevelStarts[level]) ++level;
    return static_cast<StrengthLevel>(level);
}

// zxcvbn takes a NUL-ended string: a copy, wiped once read.
class CString {
public:
    explicit CString(std::string_view text) : text_(text) {}
    ~CString() { sodium_memzero(text_.data(), text_.size()); }
    CString(const CString&) = delete;
    CString& operator=(const CString&) = delete;
    const char* get() const { return text_.c_str(); }

private:
    std::string text_;
};

// Small numbers are written out; from a million on, only the power of ten means anything.
std::string guesses(const PassphraseStrength& strength) {
    constexpr double kWrittenOutBelowLog10 = 6;
    if (strength.log10Guesses < kWrittenOutBelowLog10) {
        const long count = std::max(1L, std::lround(std::pow(10.0, strength.log10Guesses)));
        return "about " + std::to_string(count) + (count == 1 ? " guess" : " guesses");
    }
    return "about 10^" + std::to_string(std::lround(std::floor(strength.log10Guesses))) +
           " guesses";
}

}  // namespace

PassphraseStrength estimateStrength(std::string_view passphrase) {
    const CString text(passphrase);
    const double bits = ZxcvbnMatch(text.get(), nullptr, nullptr);
    const double log10Guesses = bits * std::log10(2.0);
    return {log10Guesses, levelOf(log10Guesses)};
}

bool isWeak(const PassphraseStrength& strength) {
    return strength.log10Guesses < kWeakBelowLog10Guesses;
}

bool isWeakPassphrase(std::string_view passphrase) {
    return isWeak(estimateStrength(passphrase));
}

std::string_view levelWord(StrengthLevel level) {
    switch (level) {
        case StrengthLevel::VeryWeak:
            return "very weak";
        case StrengthLevel::Weak:
            return "weak";
        case StrengthLevel::Fair:
            return "fair";
        case StrengthLevel::Good:
            return "good";
        case StrengthLevel::Strong:
            break;
    }
    return "strong";
}

std::string describeStrength(const PassphraseStrength& strength) {
    return std::string(levelWord(strength.level)) + ": " + guesses(strength);
}

std::string weakPassphraseWarning(const PassphraseStrength& strength) {
    return "This Passphrase is " + std::string(levelWord(strength.level)) +
           ": it could be found in " + guesses(strength) +
           ", which makes the file easier to break into.";
}

}  // namespace kestrelle::passphrases
