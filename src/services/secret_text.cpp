// SPDX-License-Identifier: MIT
#include "services/secret_text.h"

#include <string.h>

#include <functional>

namespace kestrelle::services {

// Zeroes secret bytes, including those that a short text keeps inside its own object.
void wipeBytes(void* bytes, std::size_t size) {
    explicit_bzero(bytes, size);
}

SecretText::~SecretText() {
    const char* const self = reinterpret_cast<const char*>(this);
    const char* const bytes = data();
    // std::less orders pointers into unrelated blocks too, which plain < need not.
    const bool inside =
        std::less_equal<>()(self, bytes) && std::less<>()(bytes, self + sizeof(*this));
    if (inside) wipeBytes(data(), capacity());
}

}  // namespace kestrelle::services
