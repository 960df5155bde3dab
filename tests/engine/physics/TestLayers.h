// The layers the physics and navigation tests name, handed to the engine's layer table the way an
// application does at start-up.
#pragma once

#include <array>
#include <string_view>

#include "engine/physics/PhysicsLayers.h"

namespace eng::test {

struct TestLayers {
    static constexpr int Obstacle = 1;
    static constexpr int Ground = 2;
    static constexpr int Player = 3;
    static constexpr int Enemy = 4;

    static void Install() {
        static constexpr std::array<std::string_view, 5> kNames = {"Default", "Obstacle", "Ground", "Player",
                                                                   "Enemy"};
        PhysicsLayers::SetNames(kNames);
    }
};

}  // namespace eng::test
