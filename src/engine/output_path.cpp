// SPDX-License-Identifier: MIT
#include "engine/output_path.h"

#include <algorithm>
#include <cctype>

#include "engine/trailing_spaces.h"

namespace kestrelle::engine {
namespace {

// Derives the output path from the chosen one by replacing everything from the file name's first
// dot with a fixed extension, and recognises protected files by their ending. It works on the text
// alone, without looking at the disk.
constexpr std::string_view kProtectedExtension = ".kst";

std::optional<std::string> withExtension(std::string_view chosen, std::string_view extension) {
    const auto slash = chosen.rfind('/');
    const auto nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // Starting at the name keeps dots in folders out of it: "/a.b/my notes .v2.txt" becomes
    // "/a.b/my notes.kst".
    const auto dot = chosen.find('.', nameStart);
    if (dot == std::string_view::npos) return std::nullopt;
    std::string path(withoutTrailingSpaces(chosen.substr(0, dot)));
    path += extension;
    return path;
}

}  // namespace

std::optional<std::string> protectedPathFor(std::string_view chosen) {
    return withExtension(chosen, kProtectedExtension);
}

std::optional<std::string> textPathFor(std::string_view chosen) {
    return withExtension(chosen, ".txt");
}

bool isProtectedFileName(std::string_view path) {
    // A shorter path would make the subtraction below wrap around.
    if (path.size() < kProtectedExtension.size()) return false;
    const std::string_view end = path.substr(path.size() - kProtectedExtension.size());
    return std::equal(end.begin(), end.end(), kProtectedExtension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace kestrelle::engine
