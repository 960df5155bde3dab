/*
 * Checks the vector types: handedness, normalising, projections, clamping, the damped spring and
 * hashing. Results that pass through rounding are compared with a tolerance through Near or
 * EXPECT_NEAR. SmoothDamp keeps its state in the velocity argument, so the five-step spring test
 * hands the same variable back on each step.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "tests/engine/math/MathTestHelpers.h"

namespace eng {
namespace {

using test::Near;

TEST(Vector3, LeftHandedCrossAndSignedAngle) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    // Turning forward toward right is a positive turn about up.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0, where a plain division by the
    // lengths would give NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
}

TEST(Vector3, NormalizedIsZeroBelowTheThreshold) {
    // The cut lies between the lengths 9e-6 and 2e-5: below it the result is zero, above it a unit
    // vector.
    EXPECT_EQ(Vector3(0, 0, 9e-6f).Normalized(), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3(0, 0, 2e-5f).Normalized(), Vector3::Forward(), 1e-6f));
    EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}, 1e-6f));
    EXPECT_EQ(Vector2(0, 9e-6f).Normalized(), Vector2::Zero());
}

TEST(Vector3, ProjectionsReflectAndClamps) {
    const Vector3 v{2, 3, 4};
    // The axis has length 5 to show that it need not be normalised: 3 * 5 / 25 = 0.6, times 5
    // gives 3.
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 5, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 5, 0}), {2, 0, 4}));
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3}));
    // A step of 30 is longer than the 10 left, so it stops at the target.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 30), Vector3(0, 0, 10));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 3, 4}), Vector3(2, 6, 12));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
}

// The vector spring moves along the line to the target exactly like the float one moves along
// the distance (10 here, see MathfTest for the hand-computed steps).
TEST(Vector3SmoothDamp, MatchesTheScalarSpringAlongTheDirection) {
    // The length must be 1 (0.36 + 0.64), or dir * x would not match the scalar distance.
    const Vector3 dir{0.6f, 0.0f, 0.8f};
    Vector3 pos, vel;
    float x = 0.0f, v = 0.0f;
    for (int i = 0; i < 5; ++i) {
        pos = Vector3::SmoothDamp(pos, dir * 10.0f, vel, 1.0f, 0.1f);
        x = Mathf::SmoothDamp(x, 10.0f, v, 1.0f, 0.1f);
        EXPECT_TRUE(Near(pos, dir * x, 1e-5f)) << "step " << i;
        EXPECT_TRUE(Near(vel, dir * v, 1e-5f)) << "step " << i;
    }
    const Vector3 held = vel;
    EXPECT_EQ(Vector3::SmoothDamp(pos, dir * 10.0f, vel, 1.0f, 0.0f), pos);  // dt 0: no step
    EXPECT_EQ(vel, held);
}

TEST(Vector3SmoothDamp, MaxSpeedLimitsTheLengthAndItNeverOvershoots) {
    // Diagonal target 100 * sqrt(2) away, max speed 5: same step as the scalar 0.0863170.
    Vector3 vel;
    // The limit holds for the length of the velocity; applied to x and y apart, the diagonal would
    // go sqrt(2) times too fast.
    const Vector3 p = Vector3::SmoothDamp({}, {100, 100, 0}, vel, 1.0f, 0.1f, 5.0f);
    EXPECT_NEAR(p.Magnitude(), 0.0863170f, 1e-5f);
    EXPECT_NEAR(p.x, p.y, 1e-6f);

    // At speed 100 with the target 1 away the spring would shoot past, so it lands on the target
    // and the velocity is cleared.
    Vector3 fast{0, 0, 100};
    EXPECT_EQ(Vector3::SmoothDamp({}, {0, 0, 1}, fast, 1.0f, 0.1f), Vector3(0, 0, 1));
    EXPECT_EQ(fast, Vector3::Zero());

    Vector2 vel2;
    EXPECT_NEAR(Vector2::SmoothDamp({}, {10, 0}, vel2, 1.0f, 0.1f).x, 0.1726341f, 1e-5f);
}

TEST(Vector2, SignedAngleIsCounterClockwisePositive) {
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::Right()), Vector2::Up());
}

TEST(Vector2Int, WorksAsAHashKeyWithoutMixingAxes) {
    std::unordered_map<Vector2Int, int> cells;
    cells[{1, 0}] = 1;
    cells[{0, 1}] = 2;
    cells[{-1, -1}] = 3;
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells.at({0, 1}), 2);
    // A map would still work with equal hashes, but a symmetric hash such as x + y would make
    // mirrored cells collide.
    EXPECT_NE(Vector2Int::Hash{}({1, 0}), Vector2Int::Hash{}({0, 1}));
    EXPECT_EQ(Vector2Int(3, 4) - Vector2Int(1, 1), Vector2Int(2, 3));
}

}  // namespace
}  // namespace eng
