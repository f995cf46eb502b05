// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrelle::bench {

// `line` again and again, cut at `size` bytes: a large text of ordinary lines.
std::string repeatedToSize(std::string_view line, std::size_t size);

// Lines of ordinary prose, about 70 characters each, ended by `lineEnd`, to `size` bytes.
std::string proseOfSize(std::size_t size, std::string_view lineEnd);

}  // namespace kestrelle::bench
