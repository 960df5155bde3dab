// The physics layer table: 32 layers by number. A game object's layer (GameObject::Layer()) picks
// the row of the collision matrix its colliders use and the bit that query masks test. Layer 0 is
// "Default"; every other name belongs to the application, which hands its table over once at
// start-up (SetNames) before anything resolves a layer by name.
#pragma once

#include <span>
#include <string_view>

namespace eng {

class PhysicsLayers {
public:
    static constexpr int kCount = 32;  ///< Layers 0..31; unnamed ones can still be used by number.
    static constexpr int Default = 0;  ///< Where objects start; named "Default" unless renamed.

    /// Names the layers, index = layer number, replacing every earlier name. An empty entry leaves
    /// its layer unnamed (layer 0 then stays "Default"); entries past 32 and repeated names are
    /// ignored with a warning. [Limit: <= 32 names]
    static void SetNames(std::span<const std::string_view> names);
    /// The layer with this exact name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The layer's name; empty for an unnamed layer or a number outside 0..31.
    static std::string_view LayerToName(int layer);
    static constexpr bool IsValid(int layer) { return layer >= 0 && layer < kCount; }
};

}  // namespace eng
