/*
 * Watches the transform of one collider or one body and passes each change on to the
 * PhysicsSceneSync.
 */
#include "engine/physics/PhysicsMoveListener.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSceneSync.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void PhysicsMoveListener::Listen(PhysicsSceneSync& sync, Collider& collider) {
    _sync = &sync;
    _collider = &collider;
    // Clearing the other pointer keeps one target at a time, even when a listener is reused.
    _body = nullptr;
    Watch(collider.Transform());
}

void PhysicsMoveListener::Listen(PhysicsSceneSync& sync, Rigidbody& body) {
    _sync = &sync;
    _collider = nullptr;
    _body = &body;
    Watch(body.Transform());
}

void PhysicsMoveListener::TransformChanged() {
    if (_collider) {
        _sync->NoteMoved(*_collider);
    } else if (_body) {
        _sync->NoteMoved(*_body);
    }
}

}  // namespace eng
