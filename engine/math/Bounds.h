#pragma once
// Axis-aligned 3D box stored as centre and half-size, for culling, triggers and level extents.

#include "engine/math/Vector3.h"

namespace eng {

struct Bounds {
    Vector3 center;   ///< World or local position of the box centre.
    Vector3 extents;  ///< Half the size along each axis [each >= 0].

    constexpr Bounds() = default;
    /// Note: takes the full size, not the extents.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    /// The box spanning min..max (corners may come in any order).
    static Bounds FromMinMax(Vector3 a, Vector3 b);

    constexpr Vector3 Size() const { return extents * 2.0f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

    /// Grows to include point.
    void Encapsulate(Vector3 point);
    /// Grows to include the whole of other.
    void Encapsulate(const Bounds& other);
    /// Grows the size by amount along every axis (extents by half of it).
    void Expand(float amount) { extents += Vector3::One() * (amount * 0.5f); }
    void Expand(Vector3 amount) { extents += amount * 0.5f; }

    /// Inside or on the surface.
    bool Contains(Vector3 point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    /// Squared distance from point to the box; 0 inside.
    float SqrDistance(Vector3 point) const;

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace eng
