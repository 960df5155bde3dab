/*
 * Builds a smooth curve through the control points and looks it up by distance travelled. Rebuild
 * drops repeated points, turns each remaining pair into a cubic segment with end tangents, and
 * records the running length at evenly spaced parameters. A query turns its distance into a
 * parameter u with ParameterAt, then evaluates the segment that u falls in. The whole part of u is
 * the segment index and the fraction is the place within it.
 */
#include "engine/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Knot interval of the centripetal parameterisation: the square root of the chord length.
float KnotInterval(Vector3 a, Vector3 b) {
    // Points 4 units apart give an interval of 2. The floor keeps the divisions in Rebuild away
    // from zero.
    return std::max(std::sqrt(Vector3::Distance(a, b)), 1e-4f);
}

}  // namespace

SplineCurve::SplineCurve(std::vector<Vector3> points, bool closed)
    : _points(std::move(points)), _closed(closed) {
    Rebuild();
}

void SplineCurve::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    Rebuild();
}

void SplineCurve::SetClosed(bool closed) {
    if (_closed == closed) return;
    _closed = closed;
    Rebuild();
}

void SplineCurve::Rebuild() {
    _distinct.clear();
    _segments.clear();
    _lengthAtSample.clear();
    _length = 0.0f;

    // Repeated points would give zero knot intervals (and no direction); they add nothing to the shape.
    constexpr float kSamePointSqr = 1e-12f;
    for (const Vector3& p : _points) {
        if (_distinct.empty() || (p - _distinct.back()).SqrMagnitude() > kSamePointSqr)
            _distinct.push_back(p);
    }
    // A closed curve whose last point repeats the first would get a closing segment of no length,
    // so the repeat is removed.
    if (_closed && _distinct.size() > 2 &&
        (_distinct.front() - _distinct.back()).SqrMagnitude() <= kSamePointSqr) {
        _distinct.pop_back();
    }
    const int n = static_cast<int>(_distinct.size());
    // With fewer than two distinct points there are no segments, and the queries must handle that
    // before calling the evaluators.
    if (n < 2) return;

    // A closed curve has one more segment, from the last point back to the first: 4 points give 4
    // segments closed and 3 open.
    const int segmentCount = _closed ? n : n - 1;
    auto at = [&](int i) -> Vector3 {
        // C++ remainder keeps the sign, so n is added before the second one: for n = 4, index -1
        // becomes 3.
        if (_closed) return _distinct[((i % n) + n) % n];
        // An open curve has no neighbour beyond its ends, so one is made by mirroring: with the
        // first two points at x = 1 and x = 3, the extra one lies at x = -1.
        if (i < 0) return _distinct[0] * 2.0f - _distinct[1];
        if (i >= n) return _distinct[n - 1] * 2.0f - _distinct[n - 2];
        return _distinct[i];
    };
    _segments.reserve(segmentCount);
    for (int i = 0; i < segmentCount; ++i) {
        const Vector3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        const float d01 = KnotInterval(p0, p1), d12 = KnotInterval(p1, p2), d23 = KnotInterval(p2, p3);
        // Tangents of the centripetal Catmull-Rom segment, rescaled to the segment's unit parameter.
        const Vector3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
        const Vector3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
        _segments.push_back({p1, p2, m1, m2});
    }

    // Length so far at parameters 0, 1/SamplesPerSegment, 2/SamplesPerSegment, ...
    const int samples = segmentCount * SamplesPerSegment;
    // The extra element is the length 0 at the start. PositionAt needs the segments complete, so
    // this pass comes after their loop.
    _lengthAtSample.assign(samples + 1, 0.0f);
    Vector3 previous = PositionAt(0.0f);
    for (int j = 1; j <= samples; ++j) {
        const Vector3 p = PositionAt(static_cast<float>(j) / SamplesPerSegment);
        _lengthAtSample[j] = _lengthAtSample[j - 1] + Vector3::Distance(previous, p);
        previous = p;
    }
    _length = _lengthAtSample[samples];
}

// Needs at least one segment. With sample lengths 0, 1, 3 and distance 2, j is 1, f is 0.5 and the
// result is 1.5 / SamplesPerSegment.
float SplineCurve::ParameterAt(float distance) const {
    // Between two samples the parameter is taken as linear in distance. The speed of the curve jumps
    // at control points, so the lookup goes through the samples themselves rather than a coarser grid.
    const auto upper = std::upper_bound(_lengthAtSample.begin(), _lengthAtSample.end(), distance);
    const int j = std::clamp(static_cast<int>(upper - _lengthAtSample.begin()) - 1, 0,
                             static_cast<int>(_lengthAtSample.size()) - 2);
    const float span = _lengthAtSample[j + 1] - _lengthAtSample[j];
    // A zero span would divide by zero, so it yields the sample's own parameter.
    const float f = span > 0.0f ? std::clamp((distance - _lengthAtSample[j]) / span, 0.0f, 1.0f) : 0.0f;
    return (j + f) / SamplesPerSegment;
}

Vector3 SplineCurve::EvaluatePosition(float distance) const {
    if (_distinct.empty()) return Vector3::Zero();
    // Written as a negated comparison so that NaN also lands on the first point.
    if (_segments.empty() || _length <= 0.0f || !(distance > 0.0f)) return _distinct.front();
    if (distance >= _length) return _closed ? _distinct.front() : _distinct.back();
    return PositionAt(ParameterAt(distance));
}

Vector3 SplineCurve::EvaluateTangent(float distance) const {
    if (_segments.empty() || _length <= 0.0f) return Vector3::Zero();
    // At or past the end, u is the segment count, which DerivativeAt clamps to the last segment
    // with s = 1, giving the direction of arrival.
    const float u = !(distance > 0.0f)    ? 0.0f
                    : distance >= _length ? static_cast<float>(_segments.size())
                                          : ParameterAt(distance);
    return DerivativeAt(u).Normalized();
}

Vector3 SplineCurve::PositionAt(float u) const {
    // For u = 2.25 this picks segment 2 with s = 0.25. At u equal to the segment count the clamp
    // keeps the last segment, and s = 1 gives exactly its end point p2.
    const int i = std::clamp(static_cast<int>(u), 0, static_cast<int>(_segments.size()) - 1);
    const float s = u - i, s2 = s * s, s3 = s2 * s;
    const Segment& g = _segments[i];
    return g.p1 * (2 * s3 - 3 * s2 + 1) + g.m1 * (s3 - 2 * s2 + s) + g.p2 * (-2 * s3 + 3 * s2) +
           g.m2 * (s3 - s2);
}

// Differentiates the cubic of PositionAt by s, so s = 0 gives m1 and s = 1 gives m2. The size is
// per unit of parameter, not of distance, so EvaluateTangent normalises it.
Vector3 SplineCurve::DerivativeAt(float u) const {
    const int i = std::clamp(static_cast<int>(u), 0, static_cast<int>(_segments.size()) - 1);
    const float s = u - i, s2 = s * s;
    const Segment& g = _segments[i];
    return g.p1 * (6 * s2 - 6 * s) + g.m1 * (3 * s2 - 4 * s + 1) + g.p2 * (-6 * s2 + 6 * s) +
           g.m2 * (3 * s2 - 2 * s);
}

}  // namespace eng
