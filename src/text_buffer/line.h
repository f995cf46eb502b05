// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "services/secret_text.h"

namespace kestrelle::text_buffer {

// A line of the text, or a piece of it, in UTF-16. Its memory is wiped as it goes, as every
// copy of a document's text is (an encrypted document's text lives here), the buffers left
// behind as lines and blocks grow included.
using Line =
    std::basic_string<char16_t, std::char_traits<char16_t>, services::WipingAllocator<char16_t>>;
using Lines = std::vector<Line, services::WipingAllocator<Line>>;

}  // namespace kestrelle::text_buffer
