/*
 * Turns one radius and the transform's scale into a Bullet shape, a volume, a bounding box and a
 * coarse mesh. All four take their size from ScaledRadius, so they agree, apart from the minimum
 * radius of the Bullet shape.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/geometry/MeshShapes.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

constexpr int kSphereNavSegments = 12;  // around the sphere, for the navigation builder's coarse copy

}  // namespace

float SphereCollider::ScaledRadius(const Vector3& s) const {
    // The absolute values give mirrored scales a positive size too: radius 0.5 under scale (1, -3,
    // 2) gives 1.5.
    return std::fabs(_radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& lossyScale) {
    // The floor keeps a zero radius or zero scale from giving Bullet a sphere of no size.
    return std::make_unique<btSphereShape>(std::fmax(ScaledRadius(lossyScale), 1e-4f));
}

float SphereCollider::Volume(const Vector3& lossyScale) const {
    const float r = ScaledRadius(lossyScale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

Bounds SphereCollider::WorldBounds() const {
    const float r = ScaledRadius(ShapeLossyScale());
    return Bounds(ShapeWorldPosition(), Vector3::One() * (2.0f * r));
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const float d = 2.0f * ScaledRadius(ShapeLossyScale());
    AppendShapeTriangles(*MeshShapes::Sphere({d, d, d}, Vector3::Zero(), kSphereNavSegments),
                         Quaternion::Identity(), vertices, indices);
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", _radius);
}

}  // namespace eng
