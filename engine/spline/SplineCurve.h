// A smooth curve through a list of points, sampled by arc length: position and
// direction at a distance along it. Centripetal Catmull-Rom (alpha 0.5), so the
// tangents come from the neighbouring points and the curve neither loops nor
// overshoots at sharp corners. Open curves get mirrored end points, so they
// leave the first point heading for the second and arrive at the last point
// from the one before it. A value type; every change rebuilds its tables.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

class SplineCurve {
public:
    /// Parameter samples per segment used to measure the length. [Limit: >= 1]
    static constexpr int SamplesPerSegment = 32;

    SplineCurve() = default;
    SplineCurve(std::vector<Vector3> points, bool closed);

    /// The points as given (duplicates included).
    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::vector<Vector3> points);
    bool Closed() const { return _closed; }
    /// A closed curve runs on from the last point back to the first.
    void SetClosed(bool closed);

    /// Arc length in the points' units; 0 with fewer than two distinct points.
    float Length() const { return _length; }
    /// The point at this distance along the curve, clamped to [0, Length()]: 0 gives the first
    /// point and Length() the last one (the first again when closed), exactly. With a single
    /// distinct point that point; with none the origin.
    Vector3 EvaluatePosition(float distance) const;
    /// Unit direction of travel at this distance (clamped as above); zero with fewer than two
    /// distinct points.
    Vector3 EvaluateTangent(float distance) const;

private:
    /// One segment in Hermite form: from p1 to p2 with end derivatives m1, m2 (per unit parameter).
    struct Segment {
        Vector3 p1, p2, m1, m2;
    };

    void Rebuild();
    /// Curve parameter at a clamped distance in (0, Length()).
    float ParameterAt(float distance) const;
    Vector3 PositionAt(float u) const;    ///< u in [0, segment count]
    Vector3 DerivativeAt(float u) const;  ///< u in [0, segment count]

    std::vector<Vector3> _points;
    bool _closed = false;
    std::vector<Vector3> _distinct;      ///< Points without consecutive repeats.
    std::vector<Segment> _segments;      ///< _distinct.size() - 1 (open) or _distinct.size() (closed).
    std::vector<float> _lengthAtSample;  ///< Arc length at parameters j / SamplesPerSegment.
    float _length = 0.0f;
};

}  // namespace eng
