// Internal to engine/physics: what the physics world's rooms share. The world owns the Bullet
// objects and this registry; the structure builder, the scene sync and the contact dispatcher
// each hold a reference to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace eng {

class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;

struct PhysicsRegistry {
    const PhysicsWorld* owner = nullptr;       ///< The world the components register with.
    btDiscreteDynamicsWorld* world = nullptr;  ///< Owned by the physics world.
    std::vector<Collider*> colliders;  ///< Registered; swap-removed through each one's _registryIndex.
    std::vector<Rigidbody*> bodies;
    std::vector<Joint*> joints;
    std::array<uint32_t, 32> layerCollision;  ///< Row a: bit b set = layers a and b collide.
    Vector3 gravity{0, -9.81f, 0};            ///< [Units: m/s²]

    PhysicsRegistry() { layerCollision.fill(0xffffffffu); }

    /// Whether colliders on layers a and b touch; false for a layer outside 0..31.
    bool LayersCollide(int a, int b) const;
    /// The layer bits of a body's solid colliders.
    uint32_t BodyLayerBits(const Rigidbody& body) const;
    /// The collider behind a Bullet object (childIndex: the compound child), or nullptr.
    static Collider* ResolveChild(const btCollisionObject* object, int childIndex);
    /// Bit for bit, so a pose written back by the world never counts as a move.
    static bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace eng
