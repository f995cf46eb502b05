// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a plugin's program is: age-plugin-NAME in the folders of the search path, as the plugin
// protocol says. Only absolute folders count: a relative one (or an empty entry, which means
// the current folder) would run whatever program lies where the user happens to be.
namespace kestrelle::plugins {

// The folders of PATH, or the system's default path when PATH is not set.
std::string defaultSearchPath();

// The first executable regular file named `program` in the absolute folders of `searchPath`
// (a PATH-style list); empty when there is none. `program` is a name of isPluginName's
// characters, never a path.
std::optional<std::string> findProgram(std::string_view program, std::string_view searchPath);

// "age-plugin-yubikey is not installed (looked for in /usr/local/bin, /usr/bin)".
std::string notInstalled(std::string_view program, std::string_view searchPath);

}  // namespace kestrelle::plugins
