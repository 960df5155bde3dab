/*
 * Checks the scalar maths helpers: spring smoothing, interpolation, angles, rounding to int and
 * number formatting. SmoothDamp keeps its state in a velocity passed by reference, so the caller
 * has to hand the same variable back on every step. Rounding and formatting treat halves
 * differently: the former goes to the even neighbour, the latter away from zero.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

// Critically damped step, smoothTime 1, dt 0.1, from 0 toward 10 with velocity 0:
//   w = 2, x = 0.2, k = 1 / (1 + 0.2 + 0.48*0.04 + 0.235*0.008) = 1 / 1.22108 = 0.8189472
// step 1: c = -10, tmp = (0 + 2*-10)*0.1 = -2
//         v = (0 - 2*-2)*k = 4k = 3.2757886;  x1 = 10 + (-10 - 2)*k = 10 - 12k = 0.1726341
// step 2: c = -9.8273659, tmp = (3.2757886 - 19.6547318)*0.1 = -1.6378943
//         v = (3.2757886 + 3.2757886)*k = 5.3653956;  x2 = 10 - 11.4652602*k = 0.6105577
// step 3: c = -9.3894423, tmp = (5.3653956 - 18.7788846)*0.1 = -1.3413489
//         v = (5.3653956 + 2.6826978)*k = 6.5909633;  x3 = 10 - 10.7307912*k = 1.2120490
TEST(MathfSmoothDamp, FollowsTheCriticallyDampedStepsComputedByHand) {
    const float expectedX[] = {0.1726341f, 0.6105577f, 1.2120490f};
    const float expectedV[] = {3.2757886f, 5.3653956f, 6.5909633f};
    float x = 0.0f, v = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Both x and v feed the next step, so an error in either one shows up in the later rows as
        // well.
        x = Mathf::SmoothDamp(x, 10.0f, v, 1.0f, 0.1f);
        EXPECT_NEAR(x, expectedX[i], 1e-5f) << "step " << i + 1;
        EXPECT_NEAR(v, expectedV[i], 1e-5f) << "step " << i + 1;
    }
}

// Exact comparison is meant: with no time passed, both must come back unchanged, and a negative
// delta must not run the spring backwards.
TEST(MathfSmoothDamp, ZeroOrNegativeDeltaLeavesValueAndVelocity) {
    for (const float dt : {0.0f, -0.1f}) {
        float v = 3.0f;
        EXPECT_EQ(Mathf::SmoothDamp(2.0f, 10.0f, v, 1.0f, dt), 2.0f);
        EXPECT_EQ(v, 3.0f);
    }
}

// smoothTime 0 is clamped to 1e-4: w = 20000, x = 2000, k = 1 / (1 + 2000 + 1.92e6 + 1.88e9) ~ 5.31e-10;
// result = 10 + (-10 - 20000)*k ~ 10 - 1.06e-5: effectively there in one step, and finite.
TEST(MathfSmoothDamp, TinySmoothTimeArrivesAlmostAtOnceWithoutBlowingUp) {
    float v = 0.0f;
    const float x = Mathf::SmoothDamp(0.0f, 10.0f, v, 0.0f, 0.1f);
    EXPECT_NEAR(x, 10.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(v));
}

// A large velocity carries the spring past the target: 1 + (-1 + (100 - 2)*0.1)*k = 1 + 7.2 > 1.
TEST(MathfSmoothDamp, NeverOvershootsAndStopsOnTheTarget) {
    // With k = 0.819 the raw step would land near 8.2, past the target of 1. The result is set to
    // the target and the velocity to 0, or the next call would carry on past it. The second half
    // checks the same from the other side.
    float v = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, v, 1.0f, 0.1f), 1.0f);
    EXPECT_EQ(v, 0.0f);
    v = -100.0f;  // from above
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 1.0f, v, 1.0f, 0.1f), 1.0f);
    EXPECT_EQ(v, 0.0f);
}

// maxSpeed 5, smoothTime 1: change clamped to 5, goal 5, tmp = (0 + 2*-5)*0.1 = -1,
// result = 5 + (-5 - 1)*k = 5 - 6k = 0.0863170, v = 2k = 1.6378943.
TEST(MathfSmoothDamp, MaxSpeedLimitsTheChange) {
    float v = 0.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 100.0f, v, 1.0f, 0.1f, 5.0f), 0.0863170f, 1e-5f);
    EXPECT_NEAR(v, 1.6378943f, 1e-5f);
}

TEST(MathfSmoothDamp, AngleGoesTheShortWayRound) {
    float v = 0.0f;
    // The shortest turn is +20, so the goal becomes 370 and the first step gives 370 - 24k, about
    // 350.35.
    const float a = Mathf::SmoothDampAngle(350.0f, 10.0f, v, 1.0f, 0.1f);
    EXPECT_GT(a, 350.0f);  // toward 370, not back down toward 10
    EXPECT_GT(v, 0.0f);
}

TEST(Mathf, InterpolationAndAngleHelpers) {
    // Equal ends give 0 instead of a division by zero. Reversed ends are allowed: (12.5 - 20) /
    // (10 - 20) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 5.0f), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 25.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    // Unlike std::fmod, which keeps the sign of its first argument, Repeat stays in the range from
    // 0 up to the length. PingPong turns back at 2, so 3 gives 1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    // 540 wraps to a half turn, which is reported as +180 and not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
    // The result runs on past the start angle and is not wrapped, so it is 360 and not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
    // Zero counts as positive; there is no 0 result for it.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);  // 3t^2 - 2t^3 = 0.15625
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

// The even column is expected from both RoundToEven and RoundToInt.
struct RoundCase {
    float in;
    int even, floor, ceil;
};

// 2.5 goes to 2 but 3.5 to 4, and -2.5 to -2. 2.4999 guards against treating a near half as a
// half.
TEST(MathfRounding, HalvesGoToEvenAndOutOfRangeSaturates) {
    const RoundCase cases[] = {
        {0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},     {3.5f, 4, 3, 4},
        {-0.5f, 0, -1, 0}, {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4999f, 2, 2, 3},
        {2.6f, 3, 2, 3},   {-2.6f, -3, -3, -2}, {7.0f, 7, 7, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToEven(c.in), c.even) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.even) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
    // Converting a float outside the int range, or NaN, is undefined in C++, so the helpers must
    // settle these cases before the cast.
    EXPECT_EQ(Mathf::RoundToEven(1e10f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::RoundToEven(std::numeric_limits<float>::quiet_NaN()), 0);
    // Floats are 1 apart here, so adding 0.5 and flooring would give 8388610.
    EXPECT_EQ(Mathf::Round(8388609.0f), 8388609.0f);  // already integral beyond 2^23
}

struct FormatCase {
    float in;
    const char* one;
    const char* two;
};

// Rounding starts from the short decimal a reader would write, not from the stored binary value.
// 0.005f is stored slightly below 0.005, yet gives 0.01, and 2.675f gives 2.68 in the same way. A
// result that rounds to zero loses its minus sign: -0.04 prints as 0.0, while -0.05 prints as
// -0.1.
TEST(MathfFormat, RoundsTheReadDecimalHalfAwayFromZero) {
    const FormatCase cases[] = {
        {0.0f, "0.0", "0.00"},
        {-0.0f, "0.0", "0.00"},
        {0.05f, "0.1", "0.05"},
        {0.15f, "0.2", "0.15"},
        {0.25f, "0.3", "0.25"},
        {-0.05f, "-0.1", "-0.05"},
        {-0.04f, "0.0", "-0.04"},
        {-0.004f, "0.0", "0.00"},
        {0.005f, "0.0", "0.01"},
        {0.125f, "0.1", "0.13"},
        {1.005f, "1.0", "1.01"},
        {2.675f, "2.7", "2.68"},
        {1e-7f, "0.0", "0.00"},
        {-1e-7f, "0.0", "0.00"},
        {59.999f, "60.0", "60.00"},
        {9.95f, "10.0", "9.95"},
        {99.995f, "100.0", "100.00"},
        {75.0f, "75.0", "75.00"},
        {-123.45f, "-123.5", "-123.45"},
        {12345.678f, "12345.7", "12345.68"},
        {1e20f, "100000000000000000000.0", "100000000000000000000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Format1(c.in), c.one) << c.in;
        EXPECT_EQ(Mathf::Format2(c.in), c.two) << c.in;
    }
    // No digits means no decimal point either. The half goes to 3 here, where RoundToEven(2.5)
    // gives 2.
    EXPECT_EQ(Mathf::FormatFixed(2.5f, 0), "3");
    EXPECT_EQ(Mathf::FormatFixed(-2.5f, 0), "-3");
    EXPECT_EQ(Mathf::Format1(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(Mathf::Format2(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
}  // namespace eng
