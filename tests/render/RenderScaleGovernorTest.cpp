// The automatic render scale: full scale while the frames hold the budget, lower when they miss it, back up
// when there is room, and never straight back to a scale that just missed.

#include <gtest/gtest.h>

#include "host/render/RenderScaleGovernor.h"

namespace mm::render {
namespace {

constexpr double Budget = 1.0 / 60.0;

// Feeds `frames` frames whose cost follows a GPU bound by its pixels: fullScaleSeconds at scale 1, scaled by
// the square of the scale in use.
float RunFrames(RenderScaleGovernor& g, int frames, double fullScaleSeconds) {
    for (int i = 0; i < frames; ++i)
        g.AddFrame(fullScaleSeconds * g.scale() * g.scale());
    return g.scale();
}

TEST(RenderScaleGovernor, SettlesWhereTheFrameFitsTheBudget) {
    struct Case {
        const char* what;
        double fullScaleMs;
        float lowest;
        float highest;
    };
    const Case cases[] = {
        {"fast enough: stays at full scale", 12.0, 1.0f, 1.0f},
        {"just inside the tolerance: stays", 18.0, 1.0f, 1.0f},
        {"twice too slow: about 0.65", 33.0, 0.55f, 0.7f},
        {"far too slow: the floor", 200.0, RenderScaleGovernor::MinScale, RenderScaleGovernor::MinScale},
    };
    for (const Case& c : cases) {
        RenderScaleGovernor g(Budget);
        const float scale = RunFrames(g, 600, c.fullScaleMs / 1000.0);
        EXPECT_GE(scale, c.lowest) << c.what;
        EXPECT_LE(scale, c.highest) << c.what;
        // Where it settled the frame holds the budget (the floor aside).
        if (scale > RenderScaleGovernor::MinScale) {
            EXPECT_LE(c.fullScaleMs * scale * scale, 1000.0 * Budget * 1.1) << c.what;
        }
    }
}

TEST(RenderScaleGovernor, ComesBackUpWhenTheLoadGoesButNotStraightToAScaleThatMissed) {
    RenderScaleGovernor g(Budget);
    const float low = RunFrames(g, 300, 0.040);
    ASSERT_LT(low, 0.75f);
    // The load is gone: frames are cheap now. Up again, in steps, once the missed scale's verdict expires.
    RunFrames(g, 60, 0.008);
    EXPECT_LT(g.scale(), 1.0f) << "not straight back to full scale";
    RunFrames(g, RenderScaleGovernor::RetryAfterFrames + 300, 0.008);
    EXPECT_EQ(g.scale(), 1.0f);
}

TEST(RenderScaleGovernor, HitchesAndNonsenseAreIgnored) {
    RenderScaleGovernor g(Budget);
    for (int i = 0; i < 300; ++i) {
        g.AddFrame(i % 10 == 0 ? 1.5 : 0.010);  // a scene load now and then
        g.AddFrame(0.0);
        g.AddFrame(-1.0);
    }
    EXPECT_EQ(g.scale(), 1.0f);
    g.Reset();
    EXPECT_EQ(g.scale(), 1.0f);
}

}  // namespace
}  // namespace mm::render
