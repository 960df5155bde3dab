// One equipment slot of a visual and the looks that may fill it: at every rent
// one template is drawn with probability proportional to its weight, so a squad
// of the same soldier wears helmets, caps or nothing in varying mixes. A choice
// without a template is "nothing on this slot".
#pragma once

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/IWeighedElement.h"

namespace game {

struct EquipTemplate : IWeighedElement {
    eng::AssetRef<eng::GameObject> _template;  ///< A pooled EquipObject; unset: the slot stays empty.
    int _weight = 1;                           ///< Relative chance. [Limit: >= 0]

    int GetWeight() const override { return _weight; }
    void Reflect(eng::Fields& f) {
        f("_template", _template);
        f("_weight", _weight);
    }
};

struct EquipItem {
    eng::Ref<eng::Transform> _slot;  ///< Where the piece is mounted (a bone's child).
    std::vector<EquipTemplate> _templates;

    void Reflect(eng::Fields& f) {
        f("_slot", _slot);
        f("_templates", _templates);
    }
};

}  // namespace game
