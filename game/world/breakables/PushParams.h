// One push a breakable received, handed on to the loose parts of its look.
#pragma once

#include "engine/math/Vector3.h"

namespace game {

struct PushParams {
    PushParams() = default;
    PushParams(const eng::Vector3& position, const eng::Vector3& direction, float force)
        : Position(position), Direction(direction), Force(force) {}

    eng::Vector3 Position;   ///< World point of the push.
    eng::Vector3 Direction;  ///< Not necessarily unit length.
    float Force = 0;         ///< In the pusher's authored units.
};

}  // namespace game
