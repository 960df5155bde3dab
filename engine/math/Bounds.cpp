/*
 * Converts boxes between corner form and the stored centre and half-size. Both growers merge
 * corners and rebuild through FromMinMax, starting from the box already held, so that box must be
 * meaningful beforehand. The tests read the corners back and count touching as inside.
 */
#include "engine/math/Bounds.h"

#include <cmath>

namespace eng {

Bounds Bounds::FromMinMax(Vector3 a, Vector3 b) {
    const Vector3 lo = Vector3::Min(a, b);
    const Vector3 hi = Vector3::Max(a, b);
    Bounds r;
    r.center = (lo + hi) * 0.5f;
    r.extents = (hi - lo) * 0.5f;
    return r;
}

void Bounds::Encapsulate(Vector3 point) {
    *this = FromMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vector3 p) const {
    const Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    // Clamps each axis separately: against a box spanning 0 to 2, 5 becomes 2 and 1 is kept.
    return Vector3::Min(Vector3::Max(p, Min()), Max());
}

float Bounds::SqrDistance(Vector3 p) const {
    return (ClosestPoint(p) - p).SqrMagnitude();
}

}  // namespace eng
