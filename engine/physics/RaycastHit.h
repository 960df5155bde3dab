// What a ray cast, line cast or sphere cast hit.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;                   ///< World position of the hit on the collider's surface.
    Vector3 normal;                  ///< Unit surface normal at the hit, facing the query.
    float distance = 0;              ///< Distance travelled along the ray (or by the sphere's centre) [>= 0].
    Collider* collider = nullptr;    ///< The collider hit; valid for the current frame.
    Rigidbody* rigidbody = nullptr;  ///< Its attached body, or nullptr for a static collider.
    Transform* transform = nullptr;  ///< The body's transform when there is a body, else the collider's.
};

}  // namespace eng
