// The kinds of cinematic moment the game events manager runs. The value is
// also what the camera rig's event selector switches on, so it is stable.
#pragma once

#include <cstdint>

namespace game {

enum class GameEventTypes : int32_t {
    None = 0,
    FinalKill = 1,
    SlowMo = 2,
};

}  // namespace game
