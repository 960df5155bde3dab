// The game's world over the shipped assets for benchmarks: engine, pool,
// navigation builder, catalogue and environment, and the scene's model, sound
// and vibration managers (so that props find them as they do in play), with
// console logging off and the stored settings in a temporary file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/GameModel.h"
#include "game/core/Pool.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationsManager.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkDataReader.h"

namespace game::bench {

struct BenchWorld {
    std::unique_ptr<eng::Engine> engine;
    eng::AssetDatabase* assets = nullptr;
    LevelObjectsConfig* catalogue = nullptr;
    eng::GameObject* environment = nullptr;

    BenchWorld() {
        eng::Log::SetConsoleEnabled(false);
        eng::RegisterAssetTypes();
        eng::RegisterNavTypes();
        eng::RegisterPhysicsTypes();
        eng::RegisterRenderTypes();
        eng::RegisterTweenTypes();
        RegisterGameTypes();
        engine = std::make_unique<eng::Engine>();
        assets = &engine->GetSystem<eng::AssetDatabase>();
        assets->SetRoot(PATHSTRIKE_ASSETS_DIR);
        assets->SetLayerResolver([](std::string_view name) -> std::optional<int> {
            const int layer = eng::PhysicsLayers::NameToLayer(name);
            return layer >= 0 ? std::optional<int>(layer) : std::nullopt;
        });
        eng::Prefs::Open(std::filesystem::temp_directory_path() / "pathstrike_bench_world.db");
        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        eng::GameObject::Create("VibrationsManager")->AddComponent<VibrationsManager>();
        eng::GameObject::Create("Pool")->AddComponent<Pool>();
        eng::Instantiate(*assets->GetTemplate("templates/world/NavMesh"));
        const GameManagerConfig& config = *assets->Get<GameManagerConfig>("configs/GameManagerConfig");
        catalogue = config.GetLevelObjectsConfig();
        environment = config.GetCurrentLevelSet()->GetEnvironmentForProgress(0);
    }

    ~BenchWorld() {
        engine.reset();
        eng::Prefs::Close();
    }

    /// A chunk built from a document, stepped once.
    Chunk* Build(const ChunkData& data) {
        Chunk* chunk = eng::GameObject::Create("Chunk_" + data.Name)->AddComponent<Chunk>();
        chunk->Construct(&data, environment, 0, catalogue);
        engine->StepFrame(0);
        return chunk;
    }
    /// Returns everything the chunk placed and destroys it.
    void Remove(Chunk* chunk) {
        chunk->Cleanup();
        eng::Destroy(&chunk->GameObject());
        engine->StepFrame(0);
    }
};

}  // namespace game::bench
