// SPDX-License-Identifier: MIT
#include "repeated_lines.h"

namespace kestrelle::bench {

std::string repeatedToSize(std::string_view line, std::size_t size) {
    std::string text;
    // The loop stops less than one line past `size`, so this room holds it without reallocating;
    // `line` must not be empty, or a nonzero `size` is never reached.
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    text.resize(size);
    return text;
}

std::string proseOfSize(std::size_t size, std::string_view lineEnd) {
    const std::string line =
        std::string("The quick brown fox jumps over the lazy dog, and then it naps again.") +
        std::string(lineEnd);
    return repeatedToSize(line, size);
}

}  // namespace kestrelle::bench
