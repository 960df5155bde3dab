// The game's physics layers: their numbers for code and their names for templates
// ("layer": "Enemy"). The numbers are part of the data: templates, masks in assets and the
// collision matrix use them, so a layer keeps its number once it has shipped.
#pragma once

#include <array>
#include <string_view>

namespace eng {
class AssetDatabase;
}

namespace game {

class GameLayers {
public:
    static constexpr int Default = 0;
    static constexpr int Obstacle = 1;  ///< Walls and props that block walking and shots.
    static constexpr int Ground = 2;    ///< What the navigation mesh is built from and paths are drawn on.
    static constexpr int Player = 3;
    static constexpr int Enemy = 4;
    static constexpr int Ragdoll = 5;  ///< Bones of characters' ragdolls; kept out of walkers' way.

    /// Index = layer number.
    static constexpr std::array<std::string_view, 6> kNames = {"Default", "Obstacle", "Ground",
                                                               "Player",  "Enemy",    "Ragdoll"};

    /// Hands the names to the engine's layer table and lets the asset database resolve them.
    static void Install(eng::AssetDatabase& assets);
};

}  // namespace game
