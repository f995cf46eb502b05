// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kestrelle::plugins {

// What a plugin wrote, made safe to show: each control character (a terminal's escape
// sequence begins with one) becomes "?", line ends kept where `lines` says.
enum class Lines { Joined, Kept };
std::string shownText(std::string_view text, Lines lines = Lines::Joined);
inline std::string shownText(std::span<const unsigned char> bytes, Lines lines = Lines::Joined) {
    return shownText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     lines);
}

}  // namespace kestrelle::plugins
