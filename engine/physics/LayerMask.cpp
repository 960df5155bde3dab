/*
 * Builds a layer mask from names, one bit per layer found, and exposes the raw bits as a single
 * field.
 */
#include "engine/physics/LayerMask.h"

#include <string>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace eng {

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = PhysicsLayers::NameToLayer(name);
        if (layer < 0) {
            Warn("LayerMask::GetMask", "there is no physics layer named '" + std::string(name) + "'",
                 "the name adds nothing to the mask");
            continue;
        }
        // Layer 3 adds the value 8; a repeated name changes nothing because the bits are ORed.
        mask.value |= 1u << layer;
    }
    return mask;
}

void LayerMask::Reflect(Fields& f) {
    f("value", value);
}

}  // namespace eng
