// SPDX-License-Identifier: MIT
#include "secret_prompts/passphrase_strength_meter.h"

#include "passphrases/passphrase_strength.h"

namespace kestrelle::secret_prompts {

// Turns a strength estimate into a rating that showStrength puts on a bar and a label. An empty
// passphrase is not estimated and gets level 0; any other gets its estimated level plus one, so
// that even an estimate of 0 fills one step.
platform::PassphraseRating ratePassphrase(std::string_view passphrase) {
    if (passphrase.empty()) return {.level = 0, .levels = passphrases::kStrengthLevels};
    const passphrases::PassphraseStrength strength = passphrases::estimateStrength(passphrase);
    return {.level = static_cast<int>(strength.level) + 1,
            .levels = passphrases::kStrengthLevels,
            .text = passphrases::describeStrength(strength)};
}

void showStrength(std::string_view passphrase, platform::ProgressBar& bar,
                  platform::TextBox& label) {
    const platform::PassphraseRating rating = ratePassphrase(passphrase);
    // The maximum goes first, so that the value is set against the range it belongs to.
    bar.setMax(rating.levels);
    bar.setValue(rating.level);
    label.setText(rating.text);
}

}  // namespace kestrelle::secret_prompts
