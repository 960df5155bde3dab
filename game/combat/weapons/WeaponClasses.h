// The kind of a weapon: picks the carrier's animation set and shooting-clip
// durations. Stored as a 32-bit integer in templates.
#pragma once

#include <cstdint>

namespace game {

enum class WeaponClasses : int32_t {
    Melee = 0,
    Pistol = 1,
    Rifle = 2,
    Shotgun = 3,
    Cannon = 4,
    MiniGun = 5,
};

}  // namespace game
