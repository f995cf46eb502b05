// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/settings.h"

namespace kestrelle::editor {

// The setting as a whole number from 0 to `largest`; anything else, unset included, counts as
// `fallback`, so that a hand-edited settings file never turns a protection off by mistake.
int wholeNumberSetting(const platform::Settings& settings, std::string_view key, int fallback,
                       int largest);

}  // namespace kestrelle::editor
