// What a contact or an overlap found: a component or interface on the
// collider's own object, else on the object of the rigid body it moves with
// (a soldier's capsule on a child, his body on the root).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

template <class T>
T* FindOnCollider(const eng::Collider& collider) {
    if (T* own = collider.GameObject().GetComponent<T>()) return own;
    const eng::Rigidbody* body = collider.Rigidbody();
    return body ? body->GameObject().GetComponent<T>() : nullptr;
}

}  // namespace game
