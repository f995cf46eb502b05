// SPDX-License-Identifier: MIT
#include "services/secret_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace kestrelle::services {
namespace {

// What the heap below was given back: blocks, and of those the ones still holding a byte.
struct ReturnedBlocks {
    static inline int blocks = 0;
    static inline int withBytesLeft = 0;
};

// A heap that looks at each block as it is given back, before it is freed.
template <typename T>
struct CheckingHeap {
    using value_type = T;
    CheckingHeap() = default;
    template <typename U>
    CheckingHeap(const CheckingHeap<U>&) noexcept {}
    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* block, std::size_t count) noexcept {
        const auto* bytes = reinterpret_cast<const unsigned char*>(block);
        ++ReturnedBlocks::blocks;
        if (std::any_of(bytes, bytes + count * sizeof(T), [](unsigned char b) { return b != 0; }))
            ++ReturnedBlocks::withBytesLeft;
        std::allocator<T>().deallocate(block, count);
    }
    template <typename U>
    bool operator==(const CheckingHeap<U>&) const noexcept {
        return true;
    }
};

using CheckedText =
    std::basic_string<char, std::char_traits<char>, WipingAllocator<char, CheckingHeap<char>>>;

TEST(WipingAllocator, EveryBlockAGrowingTextLeavesAndItsLastOneAreWiped) {
    ReturnedBlocks::blocks = ReturnedBlocks::withBytesLeft = 0;
    int growths = 0;
    {
        CheckedText text;
        std::size_t capacity = text.capacity();
        while (growths < 8) {
            text += "Bank login: jdoe / Hunter2!\n";
            if (text.capacity() != capacity) {
                capacity = text.capacity();
                ++growths;
            }
        }
    }
    // The first growth leaves the text's room inside the string object, no block.
    EXPECT_EQ(ReturnedBlocks::blocks, growths);
    EXPECT_EQ(ReturnedBlocks::withBytesLeft, 0);
}

// A room the text object lives in, looked at once it has gone.
struct ObjectRoom {
    alignas(SecretText) std::array<unsigned char, sizeof(SecretText)> bytes{};
    bool holds(std::string_view text) const {
        return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
    }
};

TEST(SecretText, AShortTextKeptInsideTheObjectIsWipedWithItAndAfterAMoveToo) {
    ObjectRoom first;
    ObjectRoom second;
    auto* moved = new (first.bytes.data()) SecretText("Hunter2!");
    auto* taken = new (second.bytes.data()) SecretText(std::move(*moved));
    EXPECT_EQ(*taken, "Hunter2!");
    moved->~SecretText();
    taken->~SecretText();
    // A moved text keeps all but its first byte where it was.
    EXPECT_FALSE(first.holds("unter2!"));
    EXPECT_FALSE(second.holds("unter2!"));
}

}  // namespace
}  // namespace kestrelle::services
