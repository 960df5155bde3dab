// Whether a weapon is firing: it turns Firing with every launched missile and
// falls back to Idle after its idle delay or when told to stop.
#pragma once

#include <cstdint>

namespace game {

enum class WeaponStates : int32_t {
    Idle = 0,
    Firing = 1,
};

}  // namespace game
