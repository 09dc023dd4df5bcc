// Easing curves at known points.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Pins the easing functions by value: a table of curve, time and expected result goes through
// Evaluate within 1e-5, then a walk over the enum checks that the curves meet both ends exactly
// and that ToString and TryParseEase undo each other. The walk sees the ends and the name but not
// the shape, so a curve's middle is held only by its row in the table.
TEST(Ease, ValuesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 1.0f, 1.0f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBack, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << ToString(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The walk goes by number, so it relies on enumerators without gaps and on InOutBounce being
    // the last of them.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << ToString(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << ToString(e);
        Ease parsed = Ease::Linear;
        EXPECT_TRUE(TryParseEase(ToString(e), parsed));
        EXPECT_EQ(parsed, e);
    }
    // Out-elastic overshoots 1 on its way to rest.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.2f), 1.0f);
    Ease e;
    EXPECT_FALSE(TryParseEase("Wobbly", e));
}

}  // namespace
}  // namespace engine
