// A set of physics layers as a 32-bit mask, for queries ("which layers may this ray hit").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "engine/physics/PhysicsLayers.h"

namespace eng {

class Fields;

struct LayerMask {
    uint32_t value = 0;  ///< Bit n set = layer n included.

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    /// The mask of one layer number; empty for a number outside 0..31.
    static constexpr LayerMask FromLayer(int layer) {
        return PhysicsLayers::IsValid(layer) ? LayerMask(1u << layer) : LayerMask();
    }
    /// The mask of the named layers. An unknown name adds nothing and logs a warning naming it.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name) { return PhysicsLayers::NameToLayer(name); }
    static std::string_view LayerToName(int layer) { return PhysicsLayers::LayerToName(layer); }

    constexpr bool Contains(int layer) const { return (value & FromLayer(layer).value) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr LayerMask& operator|=(LayerMask other) {
        value |= other.value;
        return *this;
    }
    constexpr bool operator==(const LayerMask&) const = default;

    /// Authored as {"value": bits}.
    void Reflect(Fields& f);
};

}  // namespace eng
