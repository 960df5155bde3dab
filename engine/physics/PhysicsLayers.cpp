/*
 * Keeps one process-wide table that maps layer numbers to names and looks names up by linear
 * search. SetNames rebuilds the whole table, while the lookups only read it.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>
#include <string>

#include "engine/core/Failure.h"

namespace eng {
namespace {

constexpr std::string_view kDefaultName = "Default";

// Index = layer number.
std::array<std::string, PhysicsLayers::kCount>& Names() {
    // Built on first use, so layer 0 has its name even if SetNames is never called.
    static std::array<std::string, PhysicsLayers::kCount> names = [] {
        std::array<std::string, PhysicsLayers::kCount> initial;
        initial[PhysicsLayers::Default] = kDefaultName;
        return initial;
    }();
    return names;
}

}  // namespace

void PhysicsLayers::SetNames(std::span<const std::string_view> names) {
    auto& table = Names();
    table.fill({});
    table[Default] = kDefaultName;
    if (names.size() > static_cast<size_t>(kCount)) {
        Warn("PhysicsLayers",
             std::to_string(names.size()) + " layer names for " + std::to_string(kCount) + " layers",
             "the names past layer 31 are ignored");
    }
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kCount); ++i) {
        const std::string_view name = names[i];
        if (name.empty()) continue;
        const int taken = NameToLayer(name);
        // Names are entered in ascending order, so the lowest layer keeps a repeated name:
        // "Ground" at 3 and 5 leaves 5 unnamed. Finding the layer itself, as with "Default" at 0,
        // is no conflict.
        if (taken >= 0 && taken != static_cast<int>(i)) {
            Warn("PhysicsLayers",
                 "layer " + std::to_string(i) + " repeats the name '" + std::string(name) + "' of layer " +
                     std::to_string(taken),
                 "layer " + std::to_string(i) + " stays unnamed");
            continue;
        }
        table[i] = std::string(name);
    }
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    const auto& table = Names();
    for (int i = 0; i < kCount; ++i) {
        if (table[i] == name) return i;
    }
    return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) {
    // The view points into the table, so a later SetNames can invalidate it.
    return IsValid(layer) ? std::string_view(Names()[layer]) : std::string_view{};
}

}  // namespace eng
