/*
 * Carries what colliders share: joining and leaving the PhysicsWorld on enable and disable, and
 * mapping shape geometry into world space. While _world is set, the body lookup relies on the
 * world's structure; otherwise it searches from the game object. The geometry helpers read the
 * transform on each call and need no world.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Out of line: the Bullet members are complete types only here.
Collider::Collider() = default;

Collider::~Collider() {
    // Normally unregistered by OnDisable; a world still pointing here only drops its Bullet objects.
    if (_world) _world->ForgetCollider(*this);
}

void Collider::Reflect(Fields& f) {
    f("isTrigger", _isTrigger);
    f("center", _center);
}

void Collider::OnEnable() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Fail("Collider on '" + GameObject().Name() + "'", "no engine is running", "it does not collide");
        return;
    }
    engine->GetSystem<PhysicsWorld>().RegisterCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->UnregisterCollider(*this);
}

eng::Rigidbody* Collider::Rigidbody() const {
    if (_world) {
        // _attached is managed by the world, so its structure must be up to date before the
        // pointer is read.
        _world->EnsureStructure();
        return _attached;
    }
    return PhysicsWorld::FindBodyInParents(GameObject());
}

Vector3 Collider::ShapeWorldPosition() const {
    return Transform().TransformPoint(_center);
}

Quaternion Collider::ShapeWorldRotation() const {
    return Transform().Rotation();
}

Vector3 Collider::ShapeLossyScale() const {
    return Transform().LossyScale();
}

void Collider::AppendShapeTriangles(const Mesh& mesh, const Quaternion& turn, std::vector<Vector3>& vertices,
                                    std::vector<int>& indices) const {
    const Vector3 position = ShapeWorldPosition();
    // The right factor acts first: turn orients the mesh within the shape frame, then the object's
    // rotation applies.
    const Quaternion rotation = ShapeWorldRotation() * turn;
    // Taken before any vertex is added: with 8 vertices already present, mesh index 2 becomes 10.
    const int base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + mesh.Positions().size());
    for (const Vector3& v : mesh.Positions())
        vertices.push_back(position + rotation * v);
    indices.reserve(indices.size() + mesh.Indices().size());
    for (uint32_t i : mesh.Indices())
        indices.push_back(base + static_cast<int>(i));
}

Bounds Collider::BoundsOfShapePoints(const std::vector<Vector3>& local) const {
    const Vector3 position = ShapeWorldPosition();
    // front() is undefined on an empty vector, so no points give a zero-size box at the shape
    // position.
    if (local.empty()) return Bounds(position, Vector3::Zero());
    const Quaternion rotation = ShapeWorldRotation();
    // Starts at the first point; a box started at the position would include it even when the
    // points lie off to one side.
    Bounds bounds(position + rotation * local.front(), Vector3::Zero());
    for (const Vector3& v : local)
        bounds.Encapsulate(position + rotation * v);
    return bounds;
}

}  // namespace eng
