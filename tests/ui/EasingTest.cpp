// Easing curves at sample points, against the standard formulas worked by hand.

#include <gtest/gtest.h>

#include "host/tween/Easing.h"

namespace mm::test {
namespace {

// Checks Easing in two passes: a table of curves at chosen times with the values expected there,
// and a loop over the enumeration for the rules that every curve shares. The table pins the shape
// of a curve; the loop pins its ends, the clamping of its input and the round trip between curve
// and name. A new curve needs a row in the table, and the loop's upper bound has to reach it.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, CurvesMatchTheirFormulasAtSamplePoints) {
    // Some rows follow from others: OutBounce at 0.5 is 0.765625, so InBounce there is 1 -
    // 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875. Back and elastic
    // curves leave the range 0 to 1 on purpose.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},     {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},       {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InOutQuart, 0.75f, 0.96875f},   {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},      {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},   {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},     {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},   {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::OutBounce, 0.2f, 0.3025f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},     {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 2e-6f)
            << Easing::Name(c.ease) << " at " << c.t;
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    // Takes the enumerators as consecutive from 0, with InOutBounce as the last.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-5f) << Easing::Name(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-5f) << Easing::Name(e);
        // Compared exactly, as a clamped input is evaluated at the very same time as the end
        // itself.
        EXPECT_EQ(Easing::Evaluate(e, -3.0f), Easing::Evaluate(e, 0.0f)) << Easing::Name(e);
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), Easing::Evaluate(e, 1.0f)) << Easing::Name(e);
        // In-out curves pass through the middle.
        if (Easing::Name(e).starts_with("InOut")) {
            EXPECT_NEAR(Easing::Evaluate(e, 0.5f), 0.5f, 1e-5f) << Easing::Name(e);
        }
        Ease back;
        // An ASSERT, since back has no value to compare if the name is not found.
        ASSERT_TRUE(Easing::FromName(Easing::Name(e), back));
        EXPECT_EQ(back, e);
    }
    // A failed lookup must leave the output as the caller set it.
    Ease unchanged = Ease::OutQuad;
    EXPECT_FALSE(Easing::FromName("Wobbly", unchanged));
    EXPECT_EQ(unchanged, Ease::OutQuad);
}

}  // namespace
}  // namespace mm::test
