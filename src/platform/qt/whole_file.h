// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::platform::qt {

// The file's bytes in one piece. Throws PlatformError: kFileNotFound when it does not exist,
// kGeneralFailure with the reason when it cannot be read.
std::string readWholeFile(const std::string& path);

}  // namespace kestrelle::platform::qt
