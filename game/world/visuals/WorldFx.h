// Plays a one-shot effect of the level world (an explosion, a break, a
// pickup sparkle): a copy of the template at a point, which removes itself
// when its own timer runs out (the template carries a DestroyByTimer).
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

class WorldFx {
public:
    /// Nothing for an empty template. The copy is not parented.
    static eng::GameObject* Play(eng::GameObject* fxTemplate, const eng::Vector3& position);
    /// The named clip through the scene's sound manager; nothing for an empty name or without one.
    static void PlaySound(const std::string& clipName);
};

}  // namespace game
