// How a shop item presents itself on its tile: the title under the model and the accent of the
// tile. An item without view data is shown as unavailable and is not for sale.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace game {

struct ViewConfigData {
    std::string Title;                          ///< Shown under the model; the item's name when empty.
    eng::Color Accent{0.27f, 0.55f, 0.95f, 1};  ///< Tile frame and badge colour.

    void Reflect(eng::Fields& f) {
        f("Title", Title);
        f("Accent", Accent);
    }
};

}  // namespace game
