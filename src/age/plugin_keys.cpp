// SPDX-License-Identifier: MIT
#include "age/plugin_keys.h"

#include <algorithm>

namespace kestrelle::age {

// Checks plugin names and turns them into program names; the ASCII ranges are spelled out, so the
// locale has no say, and "/" is refused.
bool isPluginName(std::string_view name) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.' || c == '+';
    };
    return !name.empty() && std::all_of(name.begin(), name.end(), allowed);
}

std::string pluginProgramName(std::string_view pluginName) {
    std::string program(kPluginProgramPrefix);
    // Only A to Z change: "Foo-1" gives "age-plugin-foo-1".
    for (const char c : pluginName)
        program += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return program;
}

}  // namespace kestrelle::age
