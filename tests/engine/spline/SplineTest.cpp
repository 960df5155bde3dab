// Distance sampling along splines: exact ends, true lengths, even spacing, and
// world placement of local points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplineTypes.h"

namespace eng {
namespace {

// The tolerance is absolute and applies to each axis separately, not to the distance between the
// points.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The gaps between points are uneven and the path turns in all three axes, so sampling by curve
// parameter instead of by distance would show up as uneven spacing.
const std::vector<Vector3> kBend = {{0, 0, 0}, {2, 0, 1}, {3, 1, 4}, {-1, 0, 6}, {-2, 2, 2}};

TEST(SplineCurveTest, EndsAreExactAndSamplingIsClamped) {
    const SplineCurve curve(kBend, false);
    ASSERT_GT(curve.Length(), 0.0f);
    EXPECT_EQ(curve.EvaluatePosition(0.0f), kBend.front());
    EXPECT_EQ(curve.EvaluatePosition(curve.Length()), kBend.back());
    EXPECT_EQ(curve.EvaluatePosition(-3.0f), kBend.front());
    EXPECT_EQ(curve.EvaluatePosition(curve.Length() + 10.0f), kBend.back());

    const SplineCurve loop(kBend, true);
    EXPECT_GT(loop.Length(), curve.Length());
    // A closed spline has one more stretch, from the last point back to the first. That makes it
    // longer than the open one and puts its end at front(), not back().
    EXPECT_EQ(loop.EvaluatePosition(loop.Length()), kBend.front());
}

TEST(SplineCurveTest, PassesThroughEveryControlPoint) {
    const SplineCurve curve(kBend, false);
    // Each control point is the curve position nearest to it (within the sampling resolution).
    for (const Vector3& point : kBend) {
        // Brute-force search for the closest sample. With samples 0.005 apart along the curve, an
        // inner point is at most about 0.0025 from one and the end point less than 0.005, which is
        // where the bound comes from.
        float best = 1e9f;
        for (float d = 0; d <= curve.Length(); d += 0.005f)
            best = std::min(best, Vector3::Distance(curve.EvaluatePosition(d), point));
        EXPECT_LT(best, 0.005f);
    }
}

TEST(SplineCurveTest, StraightSplineLengthIsTheDistanceAndTangentIsTheDirection) {
    // b - a is (3, 4, 0), so the length is exactly 5 and the direction is (0.6, 0.8, 0).
    const Vector3 a{1, 2, 3}, b{4, 6, 3};
    // The same line given as two points, with a midpoint, and with both ends doubled. The doubled
    // ends create stretches of zero length, which must add no length and must not spoil the
    // tangent at either end.
    for (const auto& points : {std::vector<Vector3>{a, b}, std::vector<Vector3>{a, (a + b) * 0.5f, b},
                               std::vector<Vector3>{a, a, b, b}}) {
        const SplineCurve curve(points, false);
        EXPECT_NEAR(curve.Length(), 5.0f, 1e-4f);
        // Two units along the direction is (1.2, 1.6, 0), so the expected point is (2.2, 3.6, 3).
        ExpectNear(curve.EvaluatePosition(2.0f), a + (b - a).Normalized() * 2.0f);
        ExpectNear(curve.EvaluateTangent(0.0f), (b - a).Normalized());
        ExpectNear(curve.EvaluateTangent(5.0f), (b - a).Normalized());
    }
}

TEST(SplineCurveTest, PositionsAreEvenlySpacedByArcLength) {
    const SplineCurve curve(kBend, false);
    const int steps = 100, substeps = 32;
    const float step = curve.Length() / steps;
    float walked = 0.0f;
    for (int i = 0; i < steps; ++i) {
        // The arc between two consecutive samples, measured by fine chords along the curve.
        float arc = 0.0f;
        Vector3 previous = curve.EvaluatePosition(i * step);
        for (int k = 1; k <= substeps; ++k) {
            // At k == substeps this is the start of the next step, so the measured arcs join
            // without gaps or overlap.
            const Vector3 p = curve.EvaluatePosition(i * step + k * step / substeps);
            arc += Vector3::Distance(previous, p);
            previous = p;
        }
        // Chords cut corners and measure slightly short, hence the 1% allowance per step. The
        // total below is held to 0.1%, so the errors of single steps may not all lean the same
        // way.
        EXPECT_NEAR(arc, step, step * 0.01f) << "at step " << i;
        walked += arc;
    }
    EXPECT_NEAR(walked, curve.Length(), curve.Length() * 0.001f);
}

TEST(SplineCurveTest, DegenerateInputsStayFinite) {
    // Without control points there is no place to return, and the result is the origin.
    EXPECT_EQ(SplineCurve({}, false).EvaluatePosition(1.0f), Vector3::Zero());
    // Coincident points give a length of 0. Any distance then yields that point, and the tangent
    // is zero because there is no direction to normalize.
    const SplineCurve single({{1, 1, 1}, {1, 1, 1}}, true);
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(single.EvaluatePosition(0.5f), (Vector3{1, 1, 1}));
    EXPECT_EQ(single.EvaluateTangent(0.5f), Vector3::Zero());
}

TEST(SplineTest, LocalPointsFollowTheTransformAndRebuildOnChange) {
    RegisterSplineTypes();
    Engine engine;
    GameObject* object = GameObject::Create("Rope");
    auto* spline = object->AddComponent<Spline>();
    spline->SetPoints({{0, 0, 0}, {0, 0, 2}});
    EXPECT_NEAR(spline->Length(), 2.0f, 1e-4f);

    object->Transform().SetPosition({5, 0, 0});
    object->Transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(spline->Length(), 4.0f, 1e-4f);
    // Scale applies before the offset: (0, 0, 2) becomes (0, 0, 4), then (5, 0, 4). The spline is
    // not told about the transform change, so it has to notice it on the next read.
    EXPECT_EQ(spline->EvaluatePosition(spline->Length()), (Vector3{5, 0, 4}));
    // The tangent keeps unit length under the scale of 2.
    ExpectNear(spline->EvaluateTangent(1.0f), Vector3::Forward());

    spline->AddPoint({0, 0, 3});
    // The local length is now 3, doubled by the scale. The distance of 100 below is clamped to the
    // new end.
    EXPECT_NEAR(spline->Length(), 6.0f, 1e-3f);
    EXPECT_EQ(spline->EvaluatePosition(100.0f), (Vector3{5, 0, 6}));

    // From here the points count as world positions, so the object's offset and scale no longer
    // affect them.
    spline->SetLocalSpace(false);
    EXPECT_EQ(spline->EvaluatePosition(0.0f), Vector3::Zero());
    EXPECT_NEAR(spline->Length(), 3.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
