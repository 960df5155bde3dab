// The argument of Component::OnCollisionEnter: whom this collider touched, where and how hard.
// Valid only during the callback (the pointers are not kept by the engine).
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;        ///< The other collider.
    Rigidbody* rigidbody = nullptr;      ///< The other collider's body, or nullptr when it is static.
    Transform* transform = nullptr;      ///< The other body's transform, else the other collider's.
    GameObject* gameObject = nullptr;    ///< The other collider's game object.
    std::vector<ContactPoint> contacts;  ///< Contact points of this pair in the step that made the contact.
    Vector3 relativeVelocity;  ///< Velocity of the other side relative to this one (m/s), before the step.
    Vector3 impulse;           ///< Total impulse the solver applied to this side in that step (N·s).
};

}  // namespace eng
