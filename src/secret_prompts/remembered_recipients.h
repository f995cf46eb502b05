// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "age/keys.h"
#include "platform/settings.h"

namespace kestrelle::secret_prompts {

// The recipients that the file at `path` was last encrypted for, as their lines, kept in the
// settings by the file's name; none when it never was.
std::vector<std::string> rememberedRecipients(const platform::Settings& settings,
                                              const std::string& path);
void rememberRecipients(platform::Settings& settings, const std::string& path,
                        const std::vector<age::Recipient>& recipients);

}  // namespace kestrelle::secret_prompts
