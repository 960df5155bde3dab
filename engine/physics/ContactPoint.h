// One point of contact between two colliders, as seen from one of them.
#pragma once

#include "engine/math/Vector3.h"

namespace eng {

class Collider;

struct ContactPoint {
    Vector3 point;                      ///< World position of the contact.
    Vector3 normal;                     ///< Unit normal pointing from the other collider toward this one.
    float separation = 0;               ///< Signed distance between the surfaces; negative when they overlap.
    Collider* thisCollider = nullptr;   ///< The collider receiving the callback.
    Collider* otherCollider = nullptr;  ///< The collider it touches.
};

}  // namespace eng
