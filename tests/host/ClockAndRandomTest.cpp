/*
 * Checks a clock that can be fixed, simulated or shifted by a UTC offset, and the seeded random
 * draws. The clock tests set a time, move it by hand or by stepped frames, and compare the result.
 * The random tests share one global generator, so each seeds it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "host/Random.h"
#include "host/WallClock.h"
#include "support/EngineFixture.h"

namespace mm {
namespace {

TEST(WallClock, FixedClockMovesOnlyWhenTold) {
    WallClock c;
    c.UseFixed(1000.5);
    EXPECT_EQ(c.UnixSeconds(), 1000);
    c.Advance(10);
    EXPECT_DOUBLE_EQ(c.Now(), 1010.5);
}

TEST(WallClock, LocalCalendarTimeUsesTheOffset) {
    WallClock c;
    c.SetUtcOffset(8 * 3600);
    // 12:00 UTC plus 28800 s gives 20:00 local on the same day, the 23rd.
    c.UseFixed(test::FixedUnixTime);  // 12:00 UTC
    const std::tm local = c.LocalNow();
    EXPECT_EQ(local.tm_hour, 20);
    EXPECT_EQ(local.tm_mday, 23);
    std::tm four = local;
    four.tm_hour = 4;
    four.tm_min = 0;
    four.tm_sec = 0;
    four.tm_mday += 1;
    // Next local 04:00 is 8 hours after 20:00.
    EXPECT_EQ(c.FromLocal(four) - c.UnixSeconds(), 8 * 3600);
}

using SimulatedClock = test::EngineFixture;

TEST_F(SimulatedClock, AdvancesWithSimulatedFrames) {
    engine->clock().UseSimulated(5000.0);
    // 120 frames of 1/60 s are 2 s, hence 5002.
    Step(120);
    EXPECT_NEAR(engine->clock().Now(), 5002.0, 1e-6);
}

TEST(RandomDraws, StayInTheirRangesAndReachBothEnds) {
    Random::Seed(42);
    std::map<int, int> ints;
    // Starting crossed over, at 1 and 0, lets the first draws replace both.
    float minF = 1, maxF = 0;
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        ++ints[v];
        const float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        const float u = Random::Value();
        minF = std::min(minF, u);
        maxF = std::max(maxF, u);
        const glm::vec2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    // The upper bound 7 is excluded, leaving 3, 4, 5 and 6; each expects about 5000 of the 20000
    // draws.
    EXPECT_EQ(ints.size(), 4u);
    for (auto& [v, n] : ints)
        EXPECT_GT(n, 4000) << v;
    EXPECT_LT(minF, 0.001f);
    EXPECT_GT(maxF, 0.999f);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomDraws, SameSeedSameSequence) {
    Random::Seed(7);
    const float a = Random::Value();
    const int b = Random::Range(0, 1000);
    Random::Seed(7);
    EXPECT_EQ(Random::Value(), a);
    EXPECT_EQ(Random::Range(0, 1000), b);
}

}  // namespace
}  // namespace mm
