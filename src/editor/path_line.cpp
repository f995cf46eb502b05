// SPDX-License-Identifier: MIT
#include "editor/path_line.h"

namespace kestrelle::editor {

// Writes a path without line feeds and reads it back. "%" is escaped as well, so a name that
// really contains "%0A" becomes "%250A" and returns unchanged.
std::string escapedPath(std::string_view path) {
    std::string escaped;
    for (const char c : path) {
        if (c == '%') {
            escaped += "%25";
        } else if (c == '\n') {
            escaped += "%0A";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> unescapedPath(std::string_view escaped) {
    std::string path;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            path += escaped[i];
        } else if (escaped.substr(i, 3) == "%25") {
            path += '%';
            // With the loop's own step this passes all three characters, so the "0A" left of
            // "%250A" is copied as plain text.
            i += 2;
        } else if (escaped.substr(i, 3) == "%0A") {
            path += '\n';
            i += 2;
        } else {
            // A "%" cut short by the end, or a lower-case "%0a", also ends here.
            return std::nullopt;
        }
    }
    return path;
}

}  // namespace kestrelle::editor
