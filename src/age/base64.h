// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::age {

// The two forms of Base64 that age files use, both with the standard alphabet: unpadded in the
// header, padded in the ASCII armor. Decoding takes only the canonical encoding (the one that
// encoding gives back, unused bits zero), so that no two texts stand for the same bytes.
enum class Padding { None, Required };

std::string encodeBase64(std::span<const unsigned char> bytes, Padding padding = Padding::None);
std::optional<std::vector<unsigned char>> decodeBase64(std::string_view text,
                                                       Padding padding = Padding::None);

// True for the 64 characters of the alphabet.
bool isBase64Character(char c);

}  // namespace kestrelle::age
