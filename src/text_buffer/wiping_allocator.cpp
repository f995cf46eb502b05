// SPDX-License-Identifier: MIT
#include "text_buffer/wiping_allocator.h"

#include <cstring>

namespace kestrelle::text_buffer {

// glibc's explicit_bzero, which the compiler may not leave out as a store to memory about to be
// freed.
void wipeMemory(void* memory, std::size_t bytes) noexcept {
    if (memory != nullptr) explicit_bzero(memory, bytes);
}

}  // namespace kestrelle::text_buffer
