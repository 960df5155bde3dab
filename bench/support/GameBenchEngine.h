// A headless engine for the game's benchmarks: every type the game's templates
// name is registered, the asset database reads the shipped assets and resolves
// physics layer names, and the console stays quiet.
#pragma once

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameLayers.h"

namespace game::bench {

/// assetsDir: the asset folder, normally PATHSTRIKE_ASSETS_DIR.
inline std::unique_ptr<eng::Engine> MakeGameBenchEngine(const char* assetsDir) {
    eng::Log::SetConsoleEnabled(false);
    eng::RegisterAssetTypes();
    eng::RegisterNavTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterRenderTypes();
    eng::RegisterSplineTypes();  // ropes are laid along curves
    eng::RegisterTweenTypes();
    RegisterGameTypes();
    auto engine = std::make_unique<eng::Engine>();
    eng::AssetDatabase& assets = engine->GetSystem<eng::AssetDatabase>();
    assets.SetRoot(assetsDir);
    GameLayers::Install(assets);
    return engine;
}

}  // namespace game::bench
