// One launch slot of a weapon: which missile one shot launches there and how
// far it may turn off the aim line.
#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector2.h"

namespace game {

struct MissileSettings {
    /// Template whose root carries a MissileBase; a missing or different template is skipped at
    /// fire time with an error naming the weapon.
    eng::AssetRef<eng::GameObject> MissileTemplate;
    /// (min, max) of a random turn about world up, halved before use. [Units: degrees]
    eng::Vector2 RandomRotation = eng::Vector2::Zero();

    void Reflect(eng::Fields& f) {
        f("MissileTemplate", MissileTemplate);
        f("RandomRotation", RandomRotation);
    }
};

}  // namespace game
