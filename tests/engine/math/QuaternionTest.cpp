#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestHelpers.h"

namespace eng {
namespace {

using test::Near;
using test::SameRotation;

// Worked by hand: positive X pitches Forward down, positive Y turns Forward to Right, positive Z
// rolls Right to Up, and Z goes first, then X, then Y.
struct EulerCase {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

TEST(QuaternionEuler, AppliesZThenXThenY) {
    const EulerCase cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        // X: Forward -> Down; Y leaves Down alone.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        // X leaves Right alone; Y: Right -> Back. (Y before X would give Up.)
        {{90, 90, 0}, Vector3::Right(), Vector3::Back()},
        // Z: Right -> Up; X: Up -> Forward. (X before Z would give Up.)
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out))
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    const Quaternion composed = Quaternion::AngleAxis(30, Vector3::Up()) *
                                Quaternion::AngleAxis(20, Vector3::Right()) *
                                Quaternion::AngleAxis(10, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(20, 30, 10), composed));
}

TEST(QuaternionEuler, EulerAnglesRoundTripIncludingGimbalLock) {
    const Vector3 cases[] = {
        {0, 0, 0},        {10, 20, 30},    {-45, 170, -100}, {89, 10, 20},   {89.99f, 10, 20},
        {-89.9f, 200, 5}, {90, 30, 0},     {90, 30, 40},     {-90, 45, 0},   {-90, 45, -60},
        {180, 0, 0},      {30, 400, -720}, {270, 359.5f, 1}, {0, 0, 0.001f}, {89.97f, -100, 64},
    };
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 1e-3f) << e.x << "," << e.y << "," << e.z;
        // Away from the poles the angles themselves come back (mod 360).
        if (std::fabs(Mathf::DeltaAngle(0, e.x)) < 89.5f) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Mathf::DeltaAngle(e[i], back[i]), 0.0f, 2e-3f) << e[i];
        }
    }
}

// At x = +90 only y - z is defined (Ry * Rx(90) * Rz has first row cos(y - z), sin(y - z), 0), at
// x = -90 only y + z: the whole turn is reported as y.
TEST(QuaternionEuler, GimbalLockReportsZeroZ) {
    EXPECT_TRUE(test::Near(Quaternion::Euler(90, 30, 40).EulerAngles(), {90, 350, 0}, 2e-3f));
    EXPECT_TRUE(test::Near(Quaternion::Euler(-90, 45, -60).EulerAngles(), {270, 345, 0}, 2e-3f));
}

TEST(QuaternionLookRotation, PointsForwardAlongTheDirectionWithoutRoll) {
    const Vector3 dirs[] = {
        Vector3::Forward(),   Vector3::Back(), Vector3::Right(), Vector3::Left(), {1, 1, 1},
        {-0.3f, 0.2f, -0.9f}, {0, -5, 0.01f},  Vector3::Up(),    Vector3::Down(), {0, 3, 0}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized())) << d.x << "," << d.y << "," << d.z;
        const bool alongUp = Vector3::Cross(d.Normalized(), Vector3::Up()).SqrMagnitude() < 1e-6f;
        if (!alongUp) {
            EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);  // no roll
            EXPECT_GT((q * Vector3::Up()).y, 0.0f);              // right way up
        }
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // A custom up: looking forward with up = Right rolls Up onto Right.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Up(),
                     Vector3::Right()));
}

TEST(Quaternion, FromToAngleAxisAndInverse) {
    const Vector3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}}};
    for (const auto& p : pairs) {
        EXPECT_TRUE(Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized()));
    }
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(-60, Vector3::Up()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3::Down()));
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());

    const Quaternion q = Quaternion::Euler(10, 50, -30);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
}

TEST(Quaternion, AngleSlerpAndRotateTowards) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(b, Quaternion{-b.x, -b.y, -b.z, -b.w}), 0.0f, 1e-3f);
    // A tenth of a degree is still seen (acos of the dot product would read 0).
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Euler(0.1f, 0, 0)), 0.1f, 1e-3f);

    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp takes the short way even when handed the far sign of the target.
    const Quaternion farB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, farB, 0.5f)), 45.0f, 1e-3f);

    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
    const Quaternion reached = Quaternion::RotateTowards(a, b, 100);
    EXPECT_EQ(reached.y, b.y);
    EXPECT_EQ(reached.w, b.w);
    EXPECT_EQ(Quaternion::RotateTowards(b, b, 5), b);
}

TEST(Quaternion, EqualityHasATolerance) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.0001f));
    EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));
}

}  // namespace
}  // namespace eng
