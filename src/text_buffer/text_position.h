// SPDX-License-Identifier: MIT
#pragma once

#include <compare>

namespace kestrelle::text_buffer {

// A place in the text: a line counted from 0 and a column in UTF-16 units.
struct TextPosition {
    long line = 0;
    long column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

// A stretch of the text, from <= to.
struct TextRange {
    TextPosition from;
    TextPosition to;
    bool operator==(const TextRange&) const = default;
};

}  // namespace kestrelle::text_buffer
