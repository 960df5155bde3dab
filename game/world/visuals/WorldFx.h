// The one-shot effects of the level world (an explosion, a break, a pickup
// sparkle) and their sounds. An effect is rented from the pool, unrotated and
// unparented, and returns itself after its lifetime.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace game {

class FxPoolable;

class WorldFx {
public:
    /// Nothing for an empty template; an error naming owner for one that is no pooled effect.
    static FxPoolable* Play(const eng::AssetRef<eng::GameObject>& fxTemplate, std::string_view owner,
                            const eng::Vector3& position);
    /// The named clip through the scene's sound manager; nothing for an empty name or without one.
    static void PlaySound(const std::string& clipName);
};

}  // namespace game
