// Internal to engine/physics: the transform listener of one registered collider or body. A write
// to its transform (or an ancestor's) puts it on the scene sync's list of moved ones, so a query
// made after a few enemies moved checks those few, not every collider of the level.
#pragma once

#include "engine/core/TransformListener.h"

namespace eng {

class Collider;
class PhysicsSceneSync;
class Rigidbody;

class PhysicsMoveListener final : public TransformListener {
public:
    /// Tells sync of every write to the collider's (or body's) transform from now on.
    void Listen(PhysicsSceneSync& sync, Collider& collider);
    void Listen(PhysicsSceneSync& sync, Rigidbody& body);
    void TransformChanged() override;

private:
    PhysicsSceneSync* _sync = nullptr;
    Collider* _collider = nullptr;
    Rigidbody* _body = nullptr;
};

}  // namespace eng
