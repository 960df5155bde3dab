// A local pose remembered so that it can be restored (ragdoll bones, visuals).
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

struct PositionAndRotation {
    eng::Vector3 Position;
    eng::Quaternion Rotation;

    PositionAndRotation() = default;
    PositionAndRotation(const eng::Vector3& position, const eng::Quaternion& rotation)
        : Position(position), Rotation(rotation) {}
};

}  // namespace game
