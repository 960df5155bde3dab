// An authored template with a weight, for weighted random choice.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/core/IWeighedElement.h"

namespace game {

struct ItemWeight : IWeighedElement {
    eng::AssetRef<eng::GameObject> Item;
    int Weight = 0;

    int GetWeight() const override { return Weight; }
    void Reflect(eng::Fields& f) {
        f("Item", Item);
        f("Weight", Weight);
    }
};

}  // namespace game
