/*
 * Keeps authored control points and answers distance queries through a cached world-space
 * SplineCurve. Setters and Reflect only mark the cache dirty, and WorldCurve rebuilds it at the
 * next query, so many edits in a row cost one rebuild. Queries are const yet may write that cache,
 * so they must not run on several threads at once.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

void Spline::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    _dirty = true;
}

void Spline::SetPoint(int index, const Vector3& point) {
    // PointCount is a signed int, so a negative index is caught here too. The early return leaves
    // the cached curve valid.
    if (index < 0 || index >= PointCount()) {
        Fail("Spline on '" + GameObject().Name() + "'",
             "no point " + std::to_string(index) + " (it has " + std::to_string(PointCount()) + ")",
             "nothing is changed");
        return;
    }
    _points[index] = point;
    _dirty = true;
}

void Spline::AddPoint(const Vector3& point) {
    _points.push_back(point);
    _dirty = true;
}

void Spline::SetClosed(bool closed) {
    _closed = closed;
    _dirty = true;
}

void Spline::SetLocalSpace(bool localSpace) {
    _localSpace = localSpace;
    _dirty = true;
}

float Spline::Length() const {
    return WorldCurve().Length();
}

Vector3 Spline::EvaluatePosition(float distance) const {
    return WorldCurve().EvaluatePosition(distance);
}

Vector3 Spline::EvaluateTangent(float distance) const {
    return WorldCurve().EvaluateTangent(distance);
}

void Spline::Reflect(Fields& f) {
    f("points", _points);
    f("closed", _closed);
    f("localSpace", _localSpace);
    _dirty = true;  // a reader may have written the fields
}

// The returned reference is to the cache, whose contents change with a later rebuild.
const SplineCurve& Spline::WorldCurve() const {
    if (_localSpace) {
        const Matrix4x4& matrix = Transform().LocalToWorldMatrix();
        // A moved transform sends no notice, so its matrix is compared exactly with the one last
        // used. World-space points skip this, as moving the object does not affect them.
        if (!std::equal(std::begin(matrix.m), std::end(matrix.m), std::begin(_curveMatrix.m))) {
            _curveMatrix = matrix;
            _dirty = true;
        }
    }
    if (_dirty) {
        // The points are transformed in a copy, so _points stays as authored. Building from world
        // positions makes distances world units even under a scaled transform.
        std::vector<Vector3> world = _points;
        if (_localSpace) {
            for (Vector3& p : world)
                p = _curveMatrix.MultiplyPoint3x4(p);
        }
        _curve = SplineCurve(std::move(world), _closed);
        _dirty = false;
    }
    return _curve;
}

}  // namespace eng
