/*
 * Turns the box's local size and a scale into a Bullet shape, a volume, world bounds and world
 * triangles. All four start from HalfExtents, and only the Bullet shape thickens a flat box.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/geometry/MeshShapes.h"

namespace eng {
namespace {

// Bullet cannot collide a box with no thickness; a flat box keeps a hair of it.
constexpr float kMinHalfExtent = 1e-4f;

}  // namespace

// Absolute values make a mirrored scale give the same box: size 2 under scale -3 has half extent
// 3.
Vector3 BoxCollider::HalfExtents(const Vector3& s) const {
    return {std::fabs(_size.x * s.x) * 0.5f, std::fabs(_size.y * s.y) * 0.5f,
            std::fabs(_size.z * s.z) * 0.5f};
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& lossyScale) {
    const Vector3 h = HalfExtents(lossyScale);
    return std::make_unique<btBoxShape>(btVector3(
        std::fmax(h.x, kMinHalfExtent), std::fmax(h.y, kMinHalfExtent), std::fmax(h.z, kMinHalfExtent)));
}

// Works on the unclamped extents, so a box with a zero edge has zero volume.
float BoxCollider::Volume(const Vector3& lossyScale) const {
    const Vector3 h = HalfExtents(lossyScale);
    return 8.0f * h.x * h.y * h.z;
}

Bounds BoxCollider::WorldBounds() const {
    const Vector3 h = HalfExtents(ShapeLossyScale());
    std::vector<Vector3> corners;
    // Bits 0, 1 and 2 of i choose the signs of x, y and z; i = 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    return BoundsOfShapePoints(corners);
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const auto box = MeshShapes::Box(HalfExtents(ShapeLossyScale()) * 2.0f);
    AppendShapeTriangles(*box, Quaternion::Identity(), vertices, indices);
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("size", _size);
}

}  // namespace eng
