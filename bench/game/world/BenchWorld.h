// The game's world over the shipped assets for benchmarks: engine, pool,
// navigation builder, catalogue and environment, and the scene's model, sound
// and vibration managers (so that props find them as they do in play), with
// console logging off and the stored settings in a temporary file. A session
// without levels and the combat manager follow the chunk built last, so
// blasts find their receivers as they do in play.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchSession.h"
#include "bench/support/GameBenchEngine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "game/combat/CombatManager.h"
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
    GameManagerConfig sessionConfig;  ///< No levels and no soldier: the session only holds the chunk.
    GameManager* manager = nullptr;
    CombatManager* combat = nullptr;

    BenchWorld() {
        engine = MakeGameBenchEngine(PATHSTRIKE_ASSETS_DIR);
        assets = &engine->GetSystem<eng::AssetDatabase>();
        eng::Prefs::Open(std::filesystem::temp_directory_path() / "pathstrike_bench_world.db");
        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        eng::GameObject::Create("VibrationsManager")->AddComponent<VibrationsManager>();
        eng::GameObject::Create("Pool")->AddComponent<Pool>();
        eng::Instantiate(*assets->GetTemplate("templates/world/NavMesh"));
        const GameManagerConfig& config = *assets->Get<GameManagerConfig>("configs/GameManagerConfig");
        catalogue = config.GetLevelObjectsConfig();
        environment = config.GetCurrentLevelSet()->GetEnvironmentForProgress(0);
        manager = AddBenchSession(*engine, sessionConfig);
        combat = eng::GameObject::Create("CombatManager")->AddComponent<CombatManager>();
        engine->StepFrame(0);
    }

    ~BenchWorld() {
        engine.reset();
        eng::Prefs::Close();
    }

    /// A chunk built from a document, made the session's current chunk, stepped once.
    Chunk* Build(const ChunkData& data) {
        Chunk* chunk = eng::GameObject::Create("Chunk_" + data.Name)->AddComponent<Chunk>();
        chunk->Construct(&data, environment, 0, catalogue);
        manager->SetCurrentChunk(chunk);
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
