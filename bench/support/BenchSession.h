// A game session for benchmarks over a configuration the benchmark owns: the
// manager is set up the way the scene reader does it (its Config field) and
// added to the active scene; it starts on the next frame.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "tests/support/SetField.h"

namespace game::bench {

/// config must outlive the session.
inline GameManager* AddBenchSession(eng::Engine& engine, GameManagerConfig& config) {
    auto holder = eng::GameObject::CreateDetached("GameManager");
    GameManager* manager = holder->AddComponent<GameManager>();
    eng::test::FieldSetter<eng::AssetRef<GameManagerConfig>> setConfig(
        "Config", eng::AssetRef<GameManagerConfig>("bench", &config));
    manager->Reflect(setConfig);
    engine.ActiveScene().AddRoot(std::move(holder));
    return manager;
}

}  // namespace game::bench
