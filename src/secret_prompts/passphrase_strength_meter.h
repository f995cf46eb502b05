// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/passphrase_question.h"
#include "platform/window.h"

namespace kestrelle::secret_prompts {

// The strength of a new passphrase as the windows show it: a bar of one step per level (empty
// for an empty passphrase) and the level's word with the estimated guesses.
platform::PassphraseRating ratePassphrase(std::string_view passphrase);

// Shows that rating in a form's bar and label.
void showStrength(std::string_view passphrase, platform::ProgressBar& bar,
                  platform::TextBox& label);

}  // namespace kestrelle::secret_prompts
