/*
 * Checks 4x4 transforms: storage layout, building from position, rotation and scale and taking
 * apart again, inverse, product order, and the projection and view matrices. Most checks send
 * points through a matrix and compare them with a position worked out separately. The conventions
 * they pin are column vectors, a view that looks along +Z, and a depth range from -1 to 1.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestHelpers.h"

namespace eng {
namespace {

using test::Near;
using test::SameRotation;

void ExpectIdentity(const Matrix4x4& m, float tol) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, tol) << r << "," << c;
}

TEST(Matrix4x4, ColumnMajorStorageWithRowColAccess) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    // Index = column * 4 + row, so row 0 of column 3 is at 12.
    EXPECT_EQ(t.m[12], 1.0f);  // translation is the fourth column, contiguous for GL
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_TRUE(Near(t.MultiplyPoint({1, 1, 1}), {2, 3, 4}));
    // A direction ignores the translation, so it comes back unchanged.
    EXPECT_TRUE(Near(t.MultiplyVector({1, 1, 1}), {1, 1, 1}));
}

TEST(Matrix4x4, TrsInverseAndDecompositionRoundTrip) {
    struct Case {
        Vector3 pos;
        Vector3 euler;
        Vector3 scale;
    };
    const Case cases[] = {
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
        {{-5, 0, 12}, {-80, 170, 5}, {2, 0.5f, 3}},
        {{0, 0, 0}, {0, 90, 0}, {-1, 2, 2}},  // mirrored
    };
    for (const auto& c : cases) {
        const Quaternion rot = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, rot, c.scale);
        // Checked from both sides, as the matrix product does not commute.
        ExpectIdentity(m * m.Inverse(), 1e-5f);
        ExpectIdentity(m.Inverse() * m, 1e-5f);
        const Vector3 p{0.3f, -2, 7};
        // Fixes the order inside TRS: scale first, then rotate, then translate.
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.pos + rot * Vector3::Scale(c.scale, p)));
        EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p));
        EXPECT_TRUE(Near(m.GetPosition(), c.pos));
        // For the mirrored case the sign has to come back on x. A matrix shows only that one axis
        // or all three are flipped, not which, so a case with the minus on y or z could not be
        // expected to round-trip.
        EXPECT_TRUE(Near(m.LossyScale(), c.scale));
        EXPECT_TRUE(SameRotation(m.Rotation(), rot));
        EXPECT_NEAR(m.Determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
    }
    // Scaling y by 0 wipes out that column, so the rotation has to be recovered from the other two
    // axes.
    EXPECT_TRUE(SameRotation(Matrix4x4::TRS({}, Quaternion::Euler(0, 40, 0), {1, 0, 1}).Rotation(),
                             Quaternion::Euler(0, 40, 0)));
    const Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    // With a zero determinant there is no inverse; falling back to identity would give 1 here.
    EXPECT_EQ(singular.Inverse().m[0], 0.0f);
}

TEST(Matrix4x4, TransposeAndProductOrder) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    const Matrix4x4 t = a.Transpose();
    EXPECT_EQ(t(0, 3), a(3, 0));
    EXPECT_EQ(t(3, 0), a(0, 3));
    // (A * B) p == A (B p): B scales first.
    const Matrix4x4 b = Matrix4x4::Scale({1, 1, 3});
    EXPECT_TRUE(Near((a * b).MultiplyPoint({0, 0, 1}), a.MultiplyPoint(b.MultiplyPoint({0, 0, 1}))));
}

// 60 degrees vertical, near 0.5, far 100: f = 1 / tan(30) = 1.7320508.
TEST(Matrix4x4, PerspectiveMapsNearToMinusOneAndFarToOne) {
    // f is the far distance here, not the focal factor called f in the note above.
    const float n = 0.5f, f = 100.0f, aspect = 2.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(60, aspect, n, f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1.0f, 1e-4f);
    const float halfH = n * std::tan(30.0f * Mathf::Deg2Rad);
    EXPECT_TRUE(Near(p.MultiplyPoint({halfH * aspect, halfH, n}), {1, 1, -1}));
    // The frustum widens with distance, so at the far plane its half height is halfH * 100 / 0.5 =
    // halfH * 200.
    EXPECT_TRUE(Near(p.MultiplyPoint({-halfH * aspect * 200, -halfH * 200, f}), {-1, -1, 1}, 1e-3f));

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    // The right, bottom, near corner of the box lands on the matching corner of the clip cube.
    EXPECT_TRUE(Near(o.MultiplyPoint({4, -3, 1}), {1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 11}), {0, 0, 1}));
}

TEST(Matrix4x4, LookAtPutsTheTargetOnViewForward) {
    // Camera at +X looking back at the origin, world up: its right is world +Z.
    const Matrix4x4 v = Matrix4x4::LookAt({5, 0, 0}, Vector3::Zero());
    EXPECT_TRUE(Near(v.MultiplyPoint({0, 0, 0}), {0, 0, 5}));
    EXPECT_TRUE(Near(v.MultiplyPoint({5, 1, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(v.MultiplyPoint({5, 0, 1}), {1, 0, 0}));
    const Quaternion r = Quaternion::LookRotation({1, -2, 3});
    const Matrix4x4 v2 = Matrix4x4::LookAt({4, 5, 6}, Vector3{4, 5, 6} + Vector3{1, -2, 3});
    // The view matrix must undo the camera's own placement, so their product is the identity.
    ExpectIdentity(v2 * Matrix4x4::TRS({4, 5, 6}, r, Vector3::One()), 1e-5f);
}

}  // namespace
}  // namespace eng
