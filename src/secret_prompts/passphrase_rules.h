// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/passphrase_question.h"
#include "platform/platform.h"

namespace kestrelle::secret_prompts {

// Whether a passphrase typed to open a file can be tried: it is not empty. Tells the user
// when it cannot.
bool passphraseTyped(platform::Platform& platform, std::string_view passphrase);

// Whether a file may be encrypted under a new passphrase: it is not empty, both boxes hold the
// same, and a weak one only when the user answers the warning with Yes. Tells the user why
// not, and nothing is written then.
bool newPassphraseAccepted(platform::Platform& platform, const platform::TypedPassphrase& typed);

}  // namespace kestrelle::secret_prompts
