// The on-screen joystick kinds the direct-control mode can show.
#pragma once

#include <cstdint>

namespace game {

enum class JoystickTypes : int32_t {
    None = 0,      ///< No joystick shown.
    Floating = 1,  ///< Appears where the finger goes down.
    Dynamic = 2,   ///< Appears under the finger and follows it past the rim.
};

}  // namespace game
