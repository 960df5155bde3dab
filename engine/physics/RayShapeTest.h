// Internal to engine/physics: exact ray tests against Bullet's primitive shapes. Bullet answers a
// ray against any convex shape with an iterative GJK cast that costs about a microsecond; the
// walls, crates, pillars and actors of a level are boxes, spheres and capsules, whose closed
// forms cost a few dozen nanoseconds and are exact rather than within GJK's tolerance.
#pragma once

#include <btBulletCollisionCommon.h>

namespace eng::bullet {

struct ShapeRayHit {
    btScalar fraction = 1;  ///< Along from..to. [Limit: 0..1]
    btVector3 normal;       ///< Unit, in the frame the ray was given in.
};

/// Whether RayTestShape answers for this shape: a box, sphere or capsule without local scaling,
/// or a compound made only of those.
bool HasClosedFormRayTest(const btCollisionShape& shape);

/// The first point where the segment from..to, given in the shape's own frame, enters the shape
/// (for a compound: any child; childIndex tells which, else -1). A segment that starts inside a
/// shape does not hit it. Call only when HasClosedFormRayTest(shape).
bool RayTestShape(const btCollisionShape& shape, const btVector3& from, const btVector3& to, ShapeRayHit& hit,
                  int& childIndex);

}  // namespace eng::bullet
