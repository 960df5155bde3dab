// What an armed actor is doing this frame; the animation, the camera and the
// AI follow it. Stored as a 32-bit integer.
#pragma once

#include <cstdint>

namespace game {

enum class AttackingStates : int32_t {
    Idle = 0,
    Melee = 1,   ///< Fighting hand to hand.
    Shoot = 2,   ///< The target can be shot this frame.
    Aiming = 3,  ///< Shot a moment ago; still aiming for a while.
};

}  // namespace game
