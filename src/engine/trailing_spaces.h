// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace kestrelle::engine {

// Only the space character (32) counts; tabs and other blanks stay.
inline std::string_view withoutTrailingSpaces(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace kestrelle::engine
