// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::services {

// Overwrites the bytes with zeros, a store that the compiler never leaves out as dead.
void wipeBytes(void* bytes, std::size_t size);

// Memory for a secret text: each block is overwritten before it goes back to `Heap`, so a
// string that grows leaves nothing in the block it grew out of, nor in its last one.
template <typename T, typename Heap = std::allocator<T>>
struct WipingAllocator {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other =
            WipingAllocator<U, typename std::allocator_traits<Heap>::template rebind_alloc<U>>;
    };

    WipingAllocator() = default;
    template <typename U, typename OtherHeap>
    WipingAllocator(const WipingAllocator<U, OtherHeap>&) noexcept {}

    T* allocate(std::size_t count) { return Heap().allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept {
        wipeBytes(block, count * sizeof(T));
        Heap().deallocate(block, count);
    }
    template <typename U, typename OtherHeap>
    bool operator==(const WipingAllocator<U, OtherHeap>&) const noexcept {
        return true;
    }
};

using WipingString = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

// Every copy of a decrypted text that the program holds itself, from the file's bytes to those
// it saves: its bytes are overwritten when it goes, so that wiping is never left to the place
// that last used it. A long text's block is wiped by its allocator, whenever it is freed (as the
// text grows, too); a short one, kept inside the object itself, when the object goes. Nothing
// turns it into a std::string unasked: such a copy would be freed as it was.
class SecretText : public WipingString {
public:
    using WipingString::WipingString;
    using WipingString::operator=;
    SecretText() = default;
    SecretText(const SecretText&) = default;
    SecretText(SecretText&&) noexcept = default;
    SecretText& operator=(const SecretText&) = default;
    SecretText& operator=(SecretText&&) noexcept = default;
    ~SecretText();
};

// A piece of a secret text on its way through a cipher (an age chunk being sealed or opened),
// wiped as a SecretText is.
using SecretTextPiece = std::vector<unsigned char, WipingAllocator<unsigned char>>;

// Compared with any text, without a copy of either.
template <typename Other>
requires std::convertible_to<const Other&, std::string_view>
bool operator==(const SecretText& text, const Other& other) {
    return std::string_view(text) == std::string_view(other);
}

}  // namespace kestrelle::services
