/*
 * Checks the ease curves as plain functions of a fraction t: exact ends for each listed curve,
 * known values in between, an exact match with the formula for in-out cubic, and the overshoot of
 * out-back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

// A curve has its ends checked only if it is listed here, so a new ease must be added by hand.
const std::vector<Ease> kAllEases = {
    Ease::Linear,    Ease::InQuad,    Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,
    Ease::InOutCubic, Ease::InQuart,  Ease::OutQuart,  Ease::InOutQuart, Ease::InSine,   Ease::OutSine,
    Ease::InOutSine, Ease::InExpo,    Ease::OutExpo,   Ease::InBack,    Ease::OutBack,   Ease::InBounce,
    Ease::OutBounce, Ease::InElastic, Ease::OutElastic,
};

// The comparison is exact, without a tolerance. The inputs -0.5 and 1.5 show that t is clamped,
// even for curves that leave the range 0 to 1 in between.
TEST(EaseTest, EveryEaseIsPinnedToZeroAndOneAtItsEnds) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    }
}

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// In-out cubic at 0.75 uses its upper half: u = 2 - 1.5 = 0.5, so the value is 1 - 0.125 / 2 =
// 0.9375.
TEST(EaseTest, ValuesAtChosenPoints) {
    const EasePoint points[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InOutSine, 0.5f, 0.5f},
        // Out-back with the usual overshoot constant 1.70158: 1 + 0.25 × (1.70158 − 1.35079).
        {Ease::OutBack, 0.5f, 1.0876975f},
        // Out-bounce: the first arc 7.5625 t², then arcs that touch 1 at 1/2.75, 2/2.75, 2.5/2.75.
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
    };
    for (const EasePoint& p : points) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(p.ease) << " at " << p.t);
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 2e-6f);
    }
}

TEST(EaseTest, InOutCubicIsTheFormulaBitForBit) {
    // The ends are left out because they are pinned separately. At t = 0.5 the second branch
    // applies: u = 1 gives 0.5.
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        const float u = 2.0f - 2.0f * t;
        const float formula = t < 0.5f ? 4.0f * t * t * t : 1.0f - u * u * u / 2.0f;
        ASSERT_EQ(EaseValue(Ease::InOutCubic, t), formula) << "t = " << t;
    }
}

// The curve peaks at about 1.1 near t = 0.58 and then sinks to 1 from above; at 0.99 it is still
// about 1.00017.
TEST(EaseTest, OutBackOvershootsAndComesBack) {
    float highest = 0.0f;
    for (int i = 1; i < 100; ++i) highest = std::max(highest, EaseValue(Ease::OutBack, i / 100.0f));
    EXPECT_GT(highest, 1.09f);
    EXPECT_LT(highest, 1.11f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.99f), 1.0f);
}

}  // namespace
