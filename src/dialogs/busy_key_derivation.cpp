// SPDX-License-Identifier: MIT
#include "dialogs/busy_key_derivation.h"

#include <utility>

namespace kestrelle::dialogs {

// Makes a derivation that runs inside the platform's busy window. It holds the platform by
// reference, so the platform must outlive it.
age::KeyDerivation underBusyWindow(platform::Platform& platform, std::string text) {
    return [&platform, text = std::move(text)](const std::function<void()>& derive) {
        platform.runBusy(text, derive);
    };
}

}  // namespace kestrelle::dialogs
