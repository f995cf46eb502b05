// SPDX-License-Identifier: MIT
#include "secret_prompts/busy_key_derivation.h"

#include <utility>

namespace kestrelle::secret_prompts {

// Wraps each key derivation it is given in a runBusy call; the returned function owns its text but
// only refers to the platform, which must outlive it.
age::KeyDerivation underBusyWindow(platform::Platform& platform, std::string text) {
    return [&platform, text = std::move(text)](const std::function<void()>& derive) {
        platform.runBusy(text, derive);
    };
}

}  // namespace kestrelle::secret_prompts
