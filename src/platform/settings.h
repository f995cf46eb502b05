// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::platform {

// What the program remembers between runs, by key ("recentFiles/list"). Nothing secret goes
// here: it is a plain file in the user's configuration folder.
class Settings {
public:
    virtual ~Settings() = default;
    // `fallback` when the key was never set.
    virtual std::string text(std::string_view key, std::string_view fallback) const = 0;
    virtual void setText(std::string_view key, std::string_view value) = 0;
    virtual std::vector<std::string> list(std::string_view key) const = 0;  // empty when unset
    virtual void setList(std::string_view key, const std::vector<std::string>& values) = 0;
};

}  // namespace kestrelle::platform
