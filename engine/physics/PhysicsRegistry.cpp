/*
 * Answers lookups over the registry's shared state: layer pairs, a body's layer mask, and the way
 * back from a Bullet object to its collider.
 */
#include "engine/physics/PhysicsRegistry.h"

#include <cstring>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

bool PhysicsRegistry::LayersCollide(int a, int b) const {
    if (!PhysicsLayers::IsValid(a) || !PhysicsLayers::IsValid(b)) return false;
    // Reads row a alone, so both rows must be written for (a, b) and (b, a) to agree.
    return (layerCollision[a] & (1u << b)) != 0;
}

uint32_t PhysicsRegistry::BodyLayerBits(const Rigidbody& body) const {
    uint32_t bits = 0;
    for (const Collider* child : body._children)
        bits |= LayerMask::FromLayer(child->_syncedLayer).value;
    return bits;
}

Collider* PhysicsRegistry::ResolveChild(const btCollisionObject* object, int childIndex) {
    if (Collider* collider = bullet::ColliderOf(object)) return collider;
    const Rigidbody* body = bullet::BodyOf(object);
    if (!body) return nullptr;
    const int count = static_cast<int>(body->_children.size());
    if (childIndex >= 0 && childIndex < count) return body->_children[childIndex];
    // A lone child may be the body's shape itself, with no compound to give a child index. With
    // several children a bad index stays unresolved.
    return count == 1 ? body->_children.front() : nullptr;
}

bool PhysicsRegistry::SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace eng
