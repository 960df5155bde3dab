// The physics layer table: 32 layers, the first six named. A game object's layer
// (GameObject::Layer()) picks the row of the collision matrix its colliders use and the bit
// that query masks test. Add a name here when the game needs a new layer.
#pragma once

#include <string_view>

namespace eng {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;  ///< Layers 0..31; unnamed ones can still be used by number.

    static constexpr int Default = 0;
    static constexpr int Obstacle = 1;
    static constexpr int Ground = 2;
    static constexpr int Player = 3;
    static constexpr int Enemy = 4;
    static constexpr int Ragdoll = 5;  ///< Bones of characters' ragdolls.

    /// The layer with this exact name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The layer's name; empty for an unnamed layer or a number outside 0..31.
    static std::string_view LayerToName(int layer);
    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
};

}  // namespace eng
