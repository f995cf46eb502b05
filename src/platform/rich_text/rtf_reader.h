// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/rich_text/document.h"

namespace kestrelle::platform::rich_text {

// Reads RTF into the neutral model. Any bytes are accepted: broken or truncated input gives
// what could be read, and time and memory stay linear in the input's size. Nothing that the
// document names (files, links, objects) is opened. Only the first top-level group is read.
Document readRtf(std::string_view rtf);

}  // namespace kestrelle::platform::rich_text
