// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kestrelle::text_buffer {

// Overwrites memory before it goes back to the heap: a document's text may be an encrypted
// one's, and every copy of it, the old buffers that strings and vectors leave as they grow
// included, must be gone once the document is emptied.
void wipeMemory(void* memory, std::size_t bytes) noexcept;

template <typename T>
struct WipingAllocator {
    using value_type = T;
    WipingAllocator() noexcept = default;
    template <typename U>
    WipingAllocator(const WipingAllocator<U>&) noexcept {}  // NOLINT: rebinding converts
    T* allocate(std::size_t count) { return std::allocator<T>{}.allocate(count); }
    void deallocate(T* memory, std::size_t count) noexcept {
        wipeMemory(memory, count * sizeof(T));
        std::allocator<T>{}.deallocate(memory, count);
    }
    template <typename U>
    bool operator==(const WipingAllocator<U>&) const noexcept {
        return true;
    }
};

// A line of the text, or a piece of it, in UTF-16.
using Line = std::basic_string<char16_t, std::char_traits<char16_t>, WipingAllocator<char16_t>>;
using Lines = std::vector<Line, WipingAllocator<Line>>;

}  // namespace kestrelle::text_buffer
