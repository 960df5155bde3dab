// Building and cleaning up the largest shipped chunk (the level with the most
// level objects), navigation mesh included, as the session does between levels.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/GameBenchEngine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/Pool.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkDataReader.h"

namespace game {
namespace {

struct World {
    std::unique_ptr<eng::Engine> engine;
    eng::AssetDatabase* assets = nullptr;
    LevelObjectsConfig* catalogue = nullptr;
    eng::GameObject* environment = nullptr;
    ChunkData largest;

    World() {
        engine = bench::MakeGameBenchEngine(PATHSTRIKE_ASSETS_DIR);
        assets = &engine->GetSystem<eng::AssetDatabase>();
        eng::GameObject::Create("Pool")->AddComponent<Pool>();
        eng::Instantiate(*assets->GetTemplate("templates/world/NavMesh"));
        const GameManagerConfig& config = *assets->Get<GameManagerConfig>("configs/GameManagerConfig");
        catalogue = config.GetLevelObjectsConfig();
        const LevelSet& set = *config.GetCurrentLevelSet();
        environment = set.GetEnvironmentForProgress(0);
        for (const auto* list : {&set.TutorialLevels, &set.Levels}) {
            for (const auto& level : *list) {
                std::optional<ChunkData> data = ChunkDataReader::FromAsset(level.Get());
                if (data && data->LevelObjects.size() > largest.LevelObjects.size()) largest = *data;
            }
        }
    }

    // What the session does between two levels: the old chunk is cleaned up and destroyed and the
    // new one built in the same call; the frame after it frees the old chunk's object.
    void ReplaceChunk() {
        if (current) {
            current->Cleanup();
            eng::Destroy(&current->GameObject());
        }
        current = eng::GameObject::Create("Chunk_" + largest.Name)->AddComponent<Chunk>();
        current->Construct(&largest, environment, 0, catalogue);
        engine->StepFrame(0);
    }

    Chunk* current = nullptr;
};

// Once the pool holds the chunk's objects (every level after the first).
void BM_ReplaceLargestChunk(benchmark::State& state) {
    World world;
    world.ReplaceChunk();
    for (auto _ : state)
        world.ReplaceChunk();
    eng::NavMeshData* mesh = eng::NavMesh::Current();
    state.SetLabel(world.largest.Name);
    state.counters["objects"] = static_cast<double>(world.largest.LevelObjects.size());
    state.counters["polygons"] = mesh ? mesh->PolygonCount() : 0;
}
BENCHMARK(BM_ReplaceLargestChunk)->Unit(benchmark::kMillisecond);

// The first chunk of a run: every template is instantiated, none comes from the pool.
void BM_FirstBuildOfLargestChunk(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        state.ResumeTiming();
        world->ReplaceChunk();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstBuildOfLargestChunk)->Unit(benchmark::kMillisecond);

// A frame with nothing to do, to tell the frame ReplaceChunk steps from the chunk's own cost.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    for (auto _ : state)
        world.engine->StepFrame(0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
