// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrelle::text {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Appends one code point; surrogates and values beyond Unicode become U+FFFD. For std::string
// and services::SecretText, the latter for a decrypted file's text.
template <typename Text>
void appendUtf8(Text& text, char32_t codePoint);

// The length of the well-formed UTF-8 sequence that starts the bytes (in its shortest form,
// neither a surrogate nor beyond U+10FFFF), or 0 when none starts there or they are empty.
std::size_t sequenceLength(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// The bytes with every byte that starts no well-formed sequence replaced by U+FFFD, in a
// std::string or a services::SecretText.
template <typename Text = std::string>
Text toValidUtf8(std::string_view bytes);

// The longest start of UTF-8 text that is at most `bytes` long and does not cut a character.
std::string_view utf8Prefix(std::string_view utf8, std::size_t bytes);

// The code point of one well-formed sequence, the whole of `sequence`.
char32_t codePointOf(std::string_view sequence);

// The number of code points in UTF-8 text: every byte but a continuation byte starts one.
std::size_t countCodePoints(std::string_view utf8);

// The byte offset at which the code point numbered `index` (from 0) starts; the text's size
// when it has no more.
std::size_t offsetOfCodePoint(std::string_view utf8, std::size_t index);

}  // namespace kestrelle::text
