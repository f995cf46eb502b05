// SPDX-License-Identifier: MIT
#include "plugins/shown_text.h"

namespace kestrelle::plugins {

// Copies plugin text byte by byte, replacing control characters below the space and DEL, while
// bytes of multi-byte UTF-8 characters pass unchanged.
std::string shownText(std::string_view text, Lines lines) {
    constexpr char kDelete = 0x7f;
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (c == '\n')
            shown += lines == Lines::Kept ? '\n' : ' ';
        else if ((c >= 0 && c < ' ') || c == kDelete)
            shown += '?';
        else
            shown += c;
    }
    return shown;
}

}  // namespace kestrelle::plugins
