/*
 * Turns radius, height and direction into a Bullet shape, a volume, world bounds and world
 * triangles. Scaled first reduces them to a world radius and half the distance between the cap
 * centres, and the other methods build on that pair. Axis supplies a valid axis index throughout,
 * so a bad direction gives the same upright capsule everywhere.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/geometry/MeshShapes.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

constexpr int kNavSegments = 12;  // around the capsule, for the navigation builder's coarse copy

}  // namespace

int CapsuleCollider::Axis() const {
    return _direction >= 0 && _direction <= 2 ? _direction : 1;
}

// For a Y capsule of radius 0.5 and height 2 under scale (1, 3, 2), the radius becomes 0.5 * 2 = 1
// and halfLength 2 * 3 * 0.5 - 1 = 2, which is 6 from end to end.
void CapsuleCollider::Scaled(const Vector3& s, float& radius, float& halfLength) const {
    const int axis = Axis();
    const float ax = std::fabs(s[axis]);
    const float across = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    radius = std::fabs(_radius) * across;
    // Clamping at zero leaves a sphere when the caps alone are taller than the height.
    halfLength = std::max(std::fabs(_height) * ax * 0.5f - radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& lossyScale) {
    // Reported here rather than in Axis, which also runs for every bounds, volume and triangle
    // query.
    if (_direction < 0 || _direction > 2) {
        Fail("CapsuleCollider on '" + GameObject().Name() + "'",
             "field 'direction' is " + std::to_string(_direction) + ", expected 0, 1 or 2", "using 1 (Y)");
    }
    float radius = 0, halfLength = 0;
    Scaled(lossyScale, radius, halfLength);
    radius = std::fmax(radius, 1e-4f);
    switch (Axis()) {
        case 0:
            // Bullet takes the distance between the cap centres, not the total height.
            return std::make_unique<btCapsuleShapeX>(radius, 2.0f * halfLength);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, 2.0f * halfLength);
        default:
            return std::make_unique<btCapsuleShape>(radius, 2.0f * halfLength);
    }
}

float CapsuleCollider::Volume(const Vector3& lossyScale) const {
    float r = 0, h = 0;
    Scaled(lossyScale, r, h);
    // A cylinder of length 2h plus the two caps, which together make one full sphere.
    return Mathf::PI * r * r * (2.0f * h) + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

Bounds CapsuleCollider::WorldBounds() const {
    float r = 0, h = 0;
    Scaled(ShapeLossyScale(), r, h);
    Vector3 axis;
    const int a = Axis();
    axis = a == 0 ? Vector3::Right() : (a == 2 ? Vector3::Forward() : Vector3::Up());
    const Vector3 centre = ShapeWorldPosition();
    const Vector3 offset = ShapeWorldRotation() * (axis * h);
    // The capsule is the hull of its two end spheres, so the box around both spheres' boxes fits
    // it exactly at any rotation.
    Bounds bounds(centre + offset, Vector3::One() * (2.0f * r));
    bounds.Encapsulate(Bounds(centre - offset, Vector3::One() * (2.0f * r)));
    return bounds;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    float r = 0, h = 0;
    Scaled(ShapeLossyScale(), r, h);
    // The mesh takes full dimensions with the caps included, so its height is 2 * (h + r).
    const auto capsule = MeshShapes::Capsule({2 * r, 2 * (h + r), 2 * r}, Vector3::Zero(), kNavSegments);
    // The mesh stands along Y; turn it onto the capsule's axis.
    const int a = Axis();
    const Quaternion turn =
        a == 1 ? Quaternion::Identity()
               : Quaternion::FromToRotation(Vector3::Up(), a == 0 ? Vector3::Right() : Vector3::Forward());
    AppendShapeTriangles(*capsule, turn, vertices, indices);
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", _radius);
    f("height", _height);
    f("direction", _direction);
}

}  // namespace eng
