// SPDX-License-Identifier: MIT
#include "engine/output_path.h"

#include "engine/trailing_spaces.h"

namespace kestrelle::engine {
namespace {

std::optional<std::string> withExtension(std::string_view chosen, std::string_view extension) {
    const auto slash = chosen.rfind('/');
    const auto nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const auto dot = chosen.find('.', nameStart);
    if (dot == std::string_view::npos) return std::nullopt;
    std::string path(withoutTrailingSpaces(chosen.substr(0, dot)));
    path += extension;
    return path;
}

}  // namespace

std::optional<std::string> protectedPathFor(std::string_view chosen) {
    return withExtension(chosen, ".kst");
}

std::optional<std::string> textPathFor(std::string_view chosen) {
    return withExtension(chosen, ".txt");
}

}  // namespace kestrelle::engine
