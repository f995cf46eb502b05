// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kestrelle::engine {

// The bytes that a text to protect must not hold, because they would not come back: NUL (a
// binary or UTF-16 file) and every code of the maps, which unprotect turns into a letter or a
// digit.
bool isUnprotectable(unsigned char byte);

// The offset of the first such byte, or bytes.size() when there is none. Cheap enough to run
// over every block a pass reads.
std::size_t findUnprotectable(std::span<const unsigned char> bytes);

// The longest UTF-8 sequence; describing a byte looks at this many bytes from it.
inline constexpr std::size_t kLongestUtf8Sequence = 4;

// Why the text at `path` cannot be protected, for a terminal. `fromByte` begins with the
// refused byte and holds up to kLongestUtf8Sequence bytes from it, fewer at the end of the file;
// `line` counts from 1.
std::string unprotectableByteReason(const std::string& path,
                                    std::span<const unsigned char> fromByte, std::int64_t line);

}  // namespace kestrelle::engine
