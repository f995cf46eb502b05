// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/platform.h"

namespace kestrelle::secret_prompts {

// Makes a new passphrase of common words and shows it to the user, this once, with a note to
// write it down; the caller puts it into both passphrase boxes, which hide it.
std::string suggestPassphrase(platform::Platform& platform);

}  // namespace kestrelle::secret_prompts
