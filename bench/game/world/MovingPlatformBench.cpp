// The shipped moving-platform level for 300 frames: the cargo deck slides the
// whole time, and the navigation mesh patches the tiles around it on the
// builder's tile budget. The figures are the navigation builds and patched
// tiles per frame and the frame time with them, against the same chunk with
// the deck held still.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchWorld.h"
#include "engine/core/Failure.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/tween/TweenAnimation.h"

namespace game {
namespace {

constexpr int kFrames = 300;
constexpr float kFrameDt = 1.0f / 60.0f;

struct PlatformWorld : bench::BenchWorld {
    Chunk* chunk = nullptr;
    eng::NavMeshBuilder* builder = nullptr;

    PlatformWorld() {
        std::optional<ChunkData> data = ChunkDataReader::FromAsset(assets->GetText("levels/Level_22"));
        if (!data) {
            eng::Fail("MovingPlatformBench", "levels/Level_22 does not read", "nothing is measured");
            return;
        }
        chunk = Build(*data);
        if (eng::Engine* current = eng::Engine::Current())
            builder = current->ActiveScene().FindObjectOfType<eng::NavMeshBuilder>(true);
    }

    void HoldPlatformsStill() {
        for (eng::TweenAnimation* slide :
             chunk->GameObject().GetComponentsInChildren<eng::TweenAnimation>(true))
            slide->Pause();
    }
};

void Run(benchmark::State& state, bool moving) {
    PlatformWorld world;
    if (!world.chunk || !world.builder) {
        state.SkipWithError("Level_22 or its navigation builder is missing");
        return;
    }
    if (!moving) world.HoldPlatformsStill();
    world.engine->StepFrame(kFrameDt);
    double builds = 0;
    double tiles = 0;
    double worstMs = 0;
    double totalMs = 0;
    double frames = 0;
    for (auto _ : state) {
        const int before = world.builder->BuildCount();
        const int tilesBefore = world.builder->TileBuildCount();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world.engine->StepFrame(kFrameDt);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            if (ms > worstMs) worstMs = ms;
        }
        builds += world.builder->BuildCount() - before;
        tiles += world.builder->TileBuildCount() - tilesBefore;
        frames += kFrames;
    }
    state.counters["nav_builds_per_frame"] = builds / frames;
    state.counters["nav_tiles_per_frame"] = tiles / frames;
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["frame_ms"] = totalMs / frames;
}

// 300 frames of the level as played: the deck slides and the navigation mesh follows it.
void BM_MovingPlatform300Frames(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_MovingPlatform300Frames)->Unit(benchmark::kMillisecond);

// The same 300 frames with the deck held still: what the patches cost is the difference.
void BM_StillPlatform300Frames(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_StillPlatform300Frames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace game
