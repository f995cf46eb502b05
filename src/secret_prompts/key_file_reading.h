// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "age/keys.h"
#include "age/secure_bytes.h"
#include "files/files.h"
#include "platform/platform.h"

// Key files chosen in the windows are read as Open reads a file: a regular file only (a FIFO
// would keep the window waiting for a writer for good; a device or a folder holds no key), under
// the busy window, away from the window's thread.
namespace kestrelle::secret_prompts {

inline constexpr const char* kReadingKeyFileText = "Reading the key file...";

// The file's bytes, in locked memory; throws age::KeyError saying why there are none.
age::SecureBytes keyFileBytes(platform::Platform& platform, const std::string& path,
                              files::Files& files = files::systemFiles());
// The recipients of a recipients file, read and checked away from the window's thread; throws
// age::KeyError naming the file and the line that is refused.
std::vector<age::Recipient> recipientsFileOf(platform::Platform& platform, const std::string& path,
                                             files::Files& files = files::systemFiles());

}  // namespace kestrelle::secret_prompts
