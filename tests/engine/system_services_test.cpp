// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>

#include "services/core_dumps.h"
#include "services/random_generator.h"
#include "services/system_clock.h"
#include "support/core_dump_state.h"

namespace kestrelle::services {
namespace {

// Checks the services against the real system: the switch that turns core dumps off, the clock and
// the random generator. CoreDumpsOff works by scope, so the limit is compared before, during and
// after its life. The generator must repeat its sequence for an equal seed and react to tiny
// changes of it.
TEST(CoreDumpsOff, WhileItLivesNoCoreFileIsWrittenAndThenAsBefore) {
    const test_support::CoreDumpsAllowed allowed;
    if (!allowed.possible()) GTEST_SKIP() << "core files are not allowed here at all";
    const std::string before = test_support::coreLimitShown();
    // Without this, a limit that was already off would let the checks inside the block pass with
    // nothing switched.
    ASSERT_TRUE(coreDumpsAllowed());
    {
        const CoreDumpsOff off;
        EXPECT_FALSE(coreDumpsAllowed());
        EXPECT_EQ(test_support::coreLimitShown(), "0");
    }
    EXPECT_TRUE(coreDumpsAllowed());
    EXPECT_EQ(test_support::coreLimitShown(), before);
}

TEST(SystemClock, GivesATimeOfDay) {
    const double seconds = SystemClock().secondsSinceMidnight();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86401.0);  // a leap second may show as 23:59:60
}

TEST(RandomGenerator, SameSeedGivesSameSequence) {
    RandomGenerator first, second;
    first.randomize(3600.5);
    second.randomize(3600.5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first.next(), second.next());
}

TEST(RandomGenerator, SeedsAFractionOfASecondApartDiffer) {
    RandomGenerator first, second;
    first.randomize(3600.5);
    // The seeds are 0.0000001 apart. Cut to whole seconds or rounded to a float, they would be
    // equal.
    second.randomize(3600.5000001);
    EXPECT_NE(first.next(), second.next());
}

TEST(RandomGenerator, StaysInTheUnitIntervalAndReachesEveryThird) {
    RandomGenerator random;
    std::set<int> thirds;
    // Only the first number after each seed is looked at, since drawSchemeDigits also reseeds
    // before each draw. The 300 seeds run from 0 to 110.63.
    for (int seed = 0; seed < 300; ++seed) {
        random.randomize(seed * 0.37);
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        thirds.insert(static_cast<int>(3 * r));
    }
    EXPECT_EQ(thirds, (std::set<int>{0, 1, 2}));
}

}  // namespace
}  // namespace kestrelle::services
