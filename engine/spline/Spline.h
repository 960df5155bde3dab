// A curve laid through authored control points, sampled by distance: ropes are
// hung along one, paths are smoothed with one. The points are local to this
// object's transform (the default) or world positions; every query answers in
// world space. See SplineCurve for the curve's shape.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/spline/SplineCurve.h"

namespace eng {

class Spline : public Component {
public:
    /// The control points as authored, in local or world space (see LocalSpace()).
    const std::vector<Vector3>& GetPoints() const { return _points; }
    int PointCount() const { return static_cast<int>(_points.size()); }
    void SetPoints(std::vector<Vector3> points);
    /// Replaces point index; an index out of range is logged and ignored.
    void SetPoint(int index, const Vector3& point);
    void AddPoint(const Vector3& point);

    bool Closed() const { return _closed; }
    void SetClosed(bool closed);
    /// True: points are relative to this object's transform and move with it.
    bool LocalSpace() const { return _localSpace; }
    void SetLocalSpace(bool localSpace);

    /// Length in world units (the curve is built from the world positions of the points).
    float Length() const;
    /// World position at a distance along the curve, clamped to [0, Length()].
    Vector3 EvaluatePosition(float distance) const;
    /// Unit world direction of travel at a distance, clamped as above.
    Vector3 EvaluateTangent(float distance) const;

    void Reflect(Fields& f) override;

private:
    /// The curve through the world positions, rebuilt when the points or the transform changed.
    const SplineCurve& WorldCurve() const;

    std::vector<Vector3> _points;
    bool _closed = false;
    bool _localSpace = true;

    mutable SplineCurve _curve;
    mutable Matrix4x4 _curveMatrix;  ///< Local-to-world the curve was built with.
    mutable bool _dirty = true;
};

}  // namespace eng
