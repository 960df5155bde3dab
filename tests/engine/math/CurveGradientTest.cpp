/*
 * Checks keyed curves and colour gradients at points worked out by hand. Both are built from keys,
 * in part given out of order, and then sampled through Evaluate, which holds the end values
 * outside the keyed range. The edge cases are no keys, a single key, a zero-length range and
 * infinite tangents.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"

namespace eng {
namespace {

// Segment (0, 0, out 2) -> (2, 1, in 1) at t = 1: dt = 2, s = 0.5,
// h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125:
// 0.5*0 + 0.125*2*2 + 0.5*1 + -0.125*2*1 = 0.5 + 0.5 - 0.25 = 0.75.
TEST(Curve, HermiteBetweenKeysWithTangents) {
    Curve c;
    // A key reads time, value, in tangent, out tangent.
    c.AddKey({2, 1, 1, 0});
    c.AddKey({0, 0, 0, 2});  // inserted before: keys stay sorted
    ASSERT_EQ(c.Keys().front().time, 0.0f);
    EXPECT_NEAR(c.Evaluate(1.0f), 0.75f, 1e-6f);
    EXPECT_EQ(c.Evaluate(-3.0f), 0.0f);  // clamped to the end keys
    EXPECT_EQ(c.Evaluate(9.0f), 1.0f);
    EXPECT_EQ(c.Evaluate(2.0f), 1.0f);
}

TEST(Curve, EmptySingleAndPresetCurves) {
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
    Curve one;
    one.AddKey(3.0f, 7.0f);
    EXPECT_EQ(one.Evaluate(-100.0f), 7.0f);
    EXPECT_EQ(one.Evaluate(100.0f), 7.0f);

    EXPECT_NEAR(Curve::Linear(0, 0, 2, 4).Evaluate(0.5f), 1.0f, 1e-6f);
    // The slope is -10 / 2 = -5, so at 2.5 the value is 10 - 1.5 * 5 = 2.5.
    EXPECT_NEAR(Curve::Linear(1, 10, 3, 0).Evaluate(2.5f), 2.5f, 1e-5f);
    // Flat tangents: 3s^2 - 2s^3 at s = 0.25 is 0.15625.
    EXPECT_NEAR(Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_EQ(Curve::Constant(0, 1, 4).Evaluate(0.3f), 4.0f);
    const Curve step = Curve::Linear(1, 2, 1, 5);  // zero-length range: a step, not NaN tangents
    EXPECT_EQ(step.Keys()[0].outTangent, 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

// Infinity in the Hermite sum would give infinity or NaN, so such a segment is a step: 1 right up
// to the second key, and 5 on it.
TEST(Curve, InfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const Curve c({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(Gradient, BlendsColourAndAlphaSeparatelyAndClamps) {
    // Both key lists start with the later key. At 0.25 the colour is three quarters red and one
    // quarter blue, while alpha falls from 1 to 0.75 on its own keys.
    const Gradient g({{Color::Blue(), 1.0f}, {Color::Red(), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    EXPECT_EQ(g.Evaluate(0.25f), Color(0.75f, 0.0f, 0.25f, 0.75f));
    EXPECT_EQ(g.Evaluate(-1.0f), Color::Red());
    EXPECT_EQ(g.Evaluate(2.0f), Color(0, 0, 1, 0));

    const Gradient inner({{Color::Black(), 0.2f}, {Color::White(), 0.6f}}, {{0.5f, 0.5f}});
    EXPECT_EQ(inner.Evaluate(0.0f), Color(0, 0, 0, 0.5f));
    // (0.4 - 0.2) / (0.6 - 0.2) = 0.5, halfway from black to white; the lone alpha key holds
    // everywhere.
    const Color mid = inner.Evaluate(0.4f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-6f);
    EXPECT_EQ(mid.a, 0.5f);
    EXPECT_EQ(Gradient().Evaluate(0.5f), Color::White());
}

}  // namespace
}  // namespace eng
