// Which part of the main menu is shown: Main is the main screen, the others
// open their popups through the popup manager.
#pragma once

#include <cstdint>

namespace game {

enum class MainMenuStates : int32_t {
    None = 0,
    Main = 1,
    Guns = 2,
    Map = 3,
    GearHead = 4,
    GearBack = 5,
    Squad = 6,
};

}  // namespace game
