// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace kestrelle::files {

// Text as the bytes that the files hold.
inline std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

}  // namespace kestrelle::files
