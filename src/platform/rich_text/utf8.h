// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace kestrelle::platform::rich_text {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Appends one code point; surrogates and values beyond Unicode become U+FFFD.
void appendUtf8(std::string& text, char32_t codePoint);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace kestrelle::platform::rich_text
