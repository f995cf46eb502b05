// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrelle::engine {

// The file written next to the chosen one: the chosen path cut at the first "." of its file name
// (the part after the last "/"), without the trailing spaces that leaves, plus the extension.
// No "." in the file name gives nothing.
std::optional<std::string> protectedPathFor(std::string_view chosen);  // ".kst"
std::optional<std::string> textPathFor(std::string_view chosen);       // ".txt"

// Whether the name ends in ".kst", in any case, as the desktop's file type for protected files
// matches it.
bool isProtectedFileName(std::string_view path);

}  // namespace kestrelle::engine
