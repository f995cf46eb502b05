// SPDX-License-Identifier: MIT
#pragma once

#include <openssl/crypto.h>

#include <type_traits>

namespace kestrelle::mlkem {

// Overwrites an object that held a secret, in a way the compiler may not leave out.
template <class Object>
void wipe(Object& object) {
    static_assert(std::is_trivially_copyable_v<Object>);
    OPENSSL_cleanse(&object, sizeof object);
}

}  // namespace kestrelle::mlkem
