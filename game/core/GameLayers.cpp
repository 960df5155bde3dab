/*
 * Ties layer names to numbers: the resolver queries the physics layer table when called and
 * reports an unknown name as an empty optional.
 */
#include "game/core/GameLayers.h"

#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/physics/PhysicsLayers.h"

namespace game {

void GameLayers::Install(eng::AssetDatabase& assets) {
    eng::PhysicsLayers::SetNames(kNames);
    assets.SetLayerResolver([](std::string_view name) -> std::optional<int> {
        const int layer = eng::PhysicsLayers::NameToLayer(name);
        return layer >= 0 ? std::optional<int>(layer) : std::nullopt;
    });
}

}  // namespace game
