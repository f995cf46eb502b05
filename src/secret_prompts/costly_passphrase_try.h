// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kestrelle::secret_prompts {

// Whether a passphrase may be tried on the age file that starts with these bytes: at once when
// its scrypt costs what usual files cost, otherwise when the user agrees, told how much memory
// and time one try takes (a file may ask for 4 GiB and half a minute a try).
bool costlyTryAgreed(platform::Platform& platform, std::string_view fileStart);
// The same for the protected identity file at `path`, whose one try takes `cost` ("about 27
// seconds"), as the age room tells it.
bool costlyIdentityTryAgreed(platform::Platform& platform, const std::string& path,
                             const std::string& cost);

// The first bytes of a file, as far as its header goes; fewer, or none, when it cannot be read.
std::string fileStart(const std::string& path);

}  // namespace kestrelle::secret_prompts
