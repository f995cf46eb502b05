// SPDX-License-Identifier: MIT
#pragma once

#include <span>

namespace kestrelle::age::internal {

// An empty span may have no pointer, and libsodium's functions take none (HPKE's empty salts).
inline const unsigned char* sodiumPointer(std::span<const unsigned char> bytes) {
    static constexpr unsigned char kNothing = 0;
    return bytes.empty() ? &kNothing : bytes.data();
}

}  // namespace kestrelle::age::internal
