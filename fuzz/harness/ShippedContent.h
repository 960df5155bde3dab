// The game's content as the executable loads it, made once per process for the
// fuzz harnesses: an engine without a window, every type the content names,
// the asset database over the shipped folder (or $PATHSTRIKE_ASSETS), the
// level-object catalogue and the first environment.
#pragma once

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/LevelObjectsConfig.h"

namespace fuzz {

class ShippedContent {
public:
    /// The process's content, loaded on first use.
    static ShippedContent& Get();

    eng::AssetDatabase& Assets() { return *_assets; }
    /// nullptr when the shipped catalogue does not load (its errors name the file).
    game::LevelObjectsConfig* Catalogue() { return _catalogue; }
    /// The environment shipped levels are played in; nullptr when it does not load.
    eng::GameObject* Environment() { return _environment; }

private:
    ShippedContent();

    std::unique_ptr<eng::Engine> _engine;
    eng::AssetDatabase* _assets = nullptr;
    game::LevelObjectsConfig* _catalogue = nullptr;
    eng::GameObject* _environment = nullptr;
};

}  // namespace fuzz
