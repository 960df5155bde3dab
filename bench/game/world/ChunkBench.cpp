// Building and cleaning up the largest shipped chunk (the level with the most
// level objects), navigation mesh included, as the session does between levels.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchWorld.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshData.h"

namespace game {
namespace {

struct World : bench::BenchWorld {
    ChunkData largest;

    World() {
        const GameManagerConfig& config = *assets->Get<GameManagerConfig>("configs/GameManagerConfig");
        const LevelSet& set = *config.GetCurrentLevelSet();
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
