// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "age/secure_bytes.h"

namespace kestrelle::age {
namespace {

std::string_view roomOf(const std::string& text) {
    return {text.data(), text.capacity()};
}

// A short string keeps its characters in its own room, and moving them out leaves all but the
// first there.
TEST(Wiping, APassphraseMovedOutOfItsStringLeavesNothingInItsRoomOnceTheScopeEnds) {
    std::string typed = "short pass";
    std::string confirmation = "a longer confirmation, held on the heap";
    std::string taken;
    {
        const WipedAtScopeEnd wiped(typed, confirmation);
        taken = std::move(typed);
        ASSERT_NE(roomOf(typed).find("hort pass"), std::string_view::npos)
            << "moving a short string no longer leaves its bytes behind";
    }
    EXPECT_EQ(taken, "short pass");
    for (const std::string* wiped : {&typed, &confirmation}) {
        EXPECT_TRUE(wiped->empty());
        EXPECT_EQ(roomOf(*wiped).find_first_not_of('\0'), std::string_view::npos);
    }
}

}  // namespace
}  // namespace kestrelle::age
