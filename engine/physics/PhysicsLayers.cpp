#include "engine/physics/PhysicsLayers.h"

#include <array>

namespace eng {
namespace {

// Index = layer number. Kept constant: the table is part of the game's data contract.
constexpr std::array<std::string_view, PhysicsLayers::kCount> kNames = {
    "Default", "Obstacle", "Ground", "Player", "Enemy", "Ragdoll",
};

}  // namespace

int PhysicsLayers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (kNames[i] == name) return i;
    }
    return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) {
    return IsValid(layer) ? kNames[layer] : std::string_view{};
}

}  // namespace eng
