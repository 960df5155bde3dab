/*
 * Solves a segment against boxes, balls and capsules by direct formulas, giving the hit as a
 * fraction of the segment plus a unit normal. A single primitive is tested in its own frame; for a
 * compound, the segment is carried into each child's frame and the nearest child wins.
 * HasClosedFormRayTest must accept a shape before RayTestShape is asked, because an unsupported
 * type would come back as a plain miss and scaling is not checked again. No state is kept between
 * calls.
 */
#include "engine/physics/RayShapeTest.h"

#include <cmath>

namespace eng::bullet {
namespace {

bool Unscaled(const btCollisionShape& shape) {
    const btVector3& s = shape.getLocalScaling();
    return s.x() == 1 && s.y() == 1 && s.z() == 1;
}

// Scaling is part of the answer, so a scaled box is refused just like a mesh.
bool IsPrimitive(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
            return Unscaled(shape);
        default:
            return false;
    }
}

// Slab test: the ray enters the box where it has crossed the near plane of every axis.
bool RayBox(const btVector3& half, const btVector3& from, const btVector3& delta, ShapeRayHit& hit) {
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar o = from[axis], d = delta[axis], h = half[axis];
        // A ray parallel to this slab never crosses its planes, and dividing by zero could give
        // NaN. It either lies within the slab, faces included, or misses the box.
        if (d == 0) {
            if (o < -h || o > h) return false;
            continue;
        }
        // With h = 1, o = -3 and d = 4, the planes are crossed at 0.5 and 1. A negative d yields
        // them in reverse order, hence the swap.
        btScalar t0 = (-h - o) / d, t1 = (h - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        // The strict comparison leaves an exact edge or corner hit with the lowest axis, so the
        // normal always lies along a single axis.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        exit = std::fmin(exit, t1);
        // The latest entry lies past the earliest exit, so the ray is never inside all slabs at
        // once.
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > 1) return false;  // starts inside, or ends short
    hit.fraction = enter;
    hit.normal.setZero();
    hit.normal[enterAxis] = delta[enterAxis] > 0 ? -1 : 1;
    return true;
}

// First entry into the ball of radius r around centre; false when the ray starts inside it.
bool RayBall(const btVector3& centre, btScalar r, const btVector3& from, const btVector3& delta,
             ShapeRayHit& hit) {
    const btVector3 m = from - centre;
    // Solves |m + delta * t| = r as a quadratic with b halved. From (-3, 0, 0) along (4, 0, 0)
    // with r = 1: c = 8, a = 16, b = -12, disc = 16, so t = (12 - 4) / 16 = 0.5.
    const btScalar c = m.length2() - r * r;
    if (c < 0) return false;
    const btScalar a = delta.length2(), b = m.dot(delta);
    if (a == 0 || b >= 0) return false;  // pointing away
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    const btScalar t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    hit.fraction = t;
    hit.normal = (m + delta * t).normalized();
    return true;
}

// A capsule is a cylinder and two balls; the first entry into the union is the earliest entry
// into any of them (the flat ends of the cylinder lie inside the balls).
bool RayCapsule(const btCapsuleShape& capsule, const btVector3& from, const btVector3& delta,
                ShapeRayHit& hit) {
    const int up = capsule.getUpAxis();
    const btScalar r = capsule.getRadius(), h = capsule.getHalfHeight();
    btVector3 axis(0, 0, 0);
    axis[up] = 1;
    // Inside when nearer than r to the core segment.
    const btScalar along = btClamped(from[up], -h, h);
    // This must come before the part tests: a start inside one part could still enter another part
    // from within, which would be reported as a hit.
    if ((from - axis * along).length2() < r * r) return false;
    bool found = false;
    ShapeRayHit part;
    for (const btScalar end : {-h, h}) {
        if (RayBall(axis * end, r, from, delta, part) && (!found || part.fraction < hit.fraction)) {
            hit = part;
            found = true;
        }
    }
    // Dropping the up component turns the side of the cylinder into a circle test in two
    // dimensions, while t still measures along the full segment.
    btVector3 o = from, d = delta;
    o[up] = 0;
    d[up] = 0;
    const btScalar a = d.length2(), b = o.dot(d), c = o.length2() - r * r;
    const btScalar disc = b * b - a * c;
    // A ray along the axis has a = 0 and can only hit a ball. With c < 0 the start is within the
    // endless cylinder but outside the capsule, so its first entry is through a ball as well.
    if (a > 0 && b < 0 && c >= 0 && disc >= 0) {
        const btScalar t = (-b - std::sqrt(disc)) / a;
        const btScalar height = from[up] + delta[up] * t;
        if (t >= 0 && t <= 1 && std::fabs(height) <= h && (!found || t < hit.fraction)) {
            hit.fraction = t;
            hit.normal = (o + d * t).normalized();
            found = true;
        }
    }
    return found;
}

bool RayPrimitive(const btCollisionShape& shape, const btVector3& from, const btVector3& to,
                  ShapeRayHit& hit) {
    const btVector3 delta = to - from;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, delta, hit);
        case SPHERE_SHAPE_PROXYTYPE:
            return RayBall(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), from,
                           delta, hit);
        case CAPSULE_SHAPE_PROXYTYPE:
            return RayCapsule(static_cast<const btCapsuleShape&>(shape), from, delta, hit);
        default:
            return false;
    }
}

}  // namespace

bool HasClosedFormRayTest(const btCollisionShape& shape) {
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return IsPrimitive(shape);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    if (!Unscaled(compound)) return false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        // A nested compound fails here too, since RayPrimitive handles no compounds. A compound
        // without children passes and is then never hit.
        if (!IsPrimitive(*compound.getChildShape(i))) return false;
    }
    return true;
}

// On a miss, hit is left as the caller passed it and childIndex is -1.
bool RayTestShape(const btCollisionShape& shape, const btVector3& from, const btVector3& to, ShapeRayHit& hit,
                  int& childIndex) {
    childIndex = -1;
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return RayPrimitive(shape, from, to, hit);
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    bool found = false;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btTransform& place = compound.getChildTransform(i);
        ShapeRayHit part;
        // Moving both end points by the same rigid transform keeps fractions unchanged, so results
        // from different children can be compared directly.
        if (!RayPrimitive(*compound.getChildShape(i), place.invXform(from), place.invXform(to), part))
            continue;
        // On a tie the child with the lower index is kept.
        if (found && part.fraction >= hit.fraction) continue;
        // The normal is a direction, so it takes only the child's rotation and not its offset.
        hit = {part.fraction, place.getBasis() * part.normal};
        childIndex = i;
        found = true;
    }
    return found;
}

}  // namespace eng::bullet
