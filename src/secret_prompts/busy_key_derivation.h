// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "age/age_files.h"
#include "platform/platform.h"

namespace kestrelle::secret_prompts {

// What the busy window says while scrypt turns a passphrase into a key: a second for the files
// Kestrelle writes, half a minute for the costliest file there may be.
inline constexpr const char* kCheckingPassphraseText = "Checking the passphrase...";
inline constexpr const char* kEncryptingFileText = "Encrypting the file...";

// Runs age's key derivation under the platform's busy window showing `text`, away from the
// window's thread, which keeps painting.
age::KeyDerivation underBusyWindow(platform::Platform& platform, std::string text);

}  // namespace kestrelle::secret_prompts
