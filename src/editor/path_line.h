// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrelle::editor {

// A path as the last field of a line of the program's own files (recovery notes, the session):
// "%" and a line feed in it as "%25" and "%0A", so that any path fits on the line.
std::string escapedPath(std::string_view path);
// None when the field holds a "%" that is neither.
std::optional<std::string> unescapedPath(std::string_view escaped);

}  // namespace kestrelle::editor
