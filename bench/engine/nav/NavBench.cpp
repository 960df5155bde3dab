// Navigation costs on a playfield the size of one chunk: 14 x 24 m of ground
// with 20 wall pieces (colliders with carving obstacles).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng {
namespace {

constexpr float kWidth = 14.0f;   // x
constexpr float kLength = 24.0f;  // z

struct Playfield {
    std::unique_ptr<Engine> engine;
    NavMeshBuilder* builder = nullptr;

    Playfield() {
        Log::SetConsoleEnabled(false);
        engine = std::make_unique<Engine>();
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(test::TestLayers::Ground);
        ground->Transform().SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({kWidth, 1.0f, kLength});
        // Five rows of four pieces, alternate rows shifted so paths zig-zag.
        for (int row = 0; row < 5; ++row) {
            for (int i = 0; i < 4; ++i) {
                const float x = -5.25f + 3.5f * static_cast<float>(i) + (row % 2 ? 1.2f : -1.2f);
                const float z = -9.6f + 4.8f * static_cast<float>(row);
                const Vector3 size{2.2f, 2.0f, 0.4f};
                GameObject* wall = GameObject::Create("Wall");
                wall->SetLayer(test::TestLayers::Obstacle);
                wall->Transform().SetPosition({x, 1.0f, z});
                wall->Transform().SetEulerAngles({0.0f, row == 2 ? 30.0f : 0.0f, 0.0f});
                wall->AddComponent<BoxCollider>()->SetSize(size);
                wall->AddComponent<NavMeshObstacle>()->SetSize(size);
            }
        }
        builder = GameObject::Create("NavMesh")->AddComponent<NavMeshBuilder>();
        builder->SetSize({kWidth + 2.0f, 10.0f, kLength + 2.0f});
        builder->SetWalkableLayers(LayerMask::FromLayer(test::TestLayers::Ground));
        builder->BuildNow();
    }

    static Vector3 RandomPoint() {
        return {Random::Range(-kWidth * 0.5f, kWidth * 0.5f), 0.0f,
                Random::Range(-kLength * 0.5f, kLength * 0.5f)};
    }
};

// Arguments: the voxel size in millimetres, the voxels along a tile's side.
void BM_BuildPlayfield(benchmark::State& state) {
    Playfield field;
    NavMeshBuildSettings settings = field.builder->Settings();
    settings.cellSize = static_cast<float>(state.range(0)) / 1000.0f;
    settings.tileSize = static_cast<int>(state.range(1));
    field.builder->SetSettings(settings);
    for (auto _ : state)
        field.builder->BuildNow();
    NavMeshData* mesh = NavMesh::Current();
    state.counters["tiles"] = mesh ? mesh->TileCount() : 0;
    state.counters["polygons"] = mesh ? mesh->PolygonCount() : 0;
}
BENCHMARK(BM_BuildPlayfield)
    ->Args({150, 64})
    ->Args({150, 32})
    ->Args({100, 64})
    ->Unit(benchmark::kMillisecond);

// A 3 x 3 m deck sliding 5 cm a step across the playfield (a platform in play): the tiles its old
// and new place reach are patched in place. Argument: the voxels along a tile's side. The time
// is one patch; tiles_per_patch is what it rebuilt.
void BM_PatchUnderSlidingDeck(benchmark::State& state) {
    Playfield field;
    NavMeshBuildSettings settings = field.builder->Settings();
    settings.tileSize = static_cast<int>(state.range(0));
    field.builder->SetSettings(settings);
    field.builder->BuildNow();
    GameObject* deck = GameObject::Create("Deck");
    deck->SetLayer(test::TestLayers::Ground);
    deck->Transform().SetPosition({-4.0f, 0.0f, -2.4f});
    BoxCollider* box = deck->AddComponent<BoxCollider>();
    box->SetSize({3.0f, 0.3f, 3.0f});
    float step = 0.05f;
    const int tilesBefore = field.builder->TileBuildCount();
    for (auto _ : state) {
        Bounds area = box->WorldBounds();
        Vector3 at = deck->Transform().Position();
        if (at.x > 4.0f || at.x < -4.0f) step = -step;
        at.x += step;
        deck->Transform().SetPosition(at);
        area.Encapsulate(box->WorldBounds());
        field.builder->RequestRebuildTouching(area);
        field.builder->RebuildDue();
    }
    state.counters["tiles_per_patch"] = static_cast<double>(field.builder->TileBuildCount() - tilesBefore) /
                                        static_cast<double>(state.iterations());
}
BENCHMARK(BM_PatchUnderSlidingDeck)->Arg(64)->Arg(32)->Unit(benchmark::kMillisecond);

// One finger move of the drawing input: a sample and a trace back to the chain, 1,000 times.
void BM_SampleAndRaycast1000(benchmark::State& state) {
    Playfield field;
    Random::InitState(7);
    std::vector<Vector3> points(1001);
    for (Vector3& p : points)
        p = Playfield::RandomPoint();
    int blocked = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < 1000; ++i) {
            NavMeshHit sample;
            NavMeshHit trace;
            if (NavMesh::SamplePosition(points[i], sample, 0.2f)) {
                blocked += NavMesh::Raycast(sample.position, points[i + 1], trace) ? 1 : 0;
            }
        }
    }
    benchmark::DoNotOptimize(blocked);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SampleAndRaycast1000)->Unit(benchmark::kMicrosecond);

void BM_CalculatePathAcross(benchmark::State& state) {
    Playfield field;
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath({-6.0f, 0.0f, -11.5f}, {6.0f, 0.0f, 11.5f}, NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["complete"] = path.status == NavMeshPathStatus::Complete ? 1 : 0;
}
BENCHMARK(BM_CalculatePathAcross)->Unit(benchmark::kMicrosecond);

// One engine frame with N agents walking to random points (re-targeted on arrival);
// N = 0 is the cost of the same frame without agents.
void BM_FrameAgents(benchmark::State& state) {
    Playfield field;
    Random::InitState(11);
    std::vector<NavMeshAgent*> agents;
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* object = GameObject::Create("Agent");
        object->Transform().SetPosition(Playfield::RandomPoint());
        NavMeshAgent* agent = object->AddComponent<NavMeshAgent>();
        agent->SetRadius(0.35f);
        agent->SetStoppingDistance(0.3f);
        agent->SetDestination(Playfield::RandomPoint());
        agents.push_back(agent);
    }
    for (int i = 0; i < 30; ++i)
        field.engine->StepFrame(1.0f / 60.0f);  // everyone under way
    for (auto _ : state) {
        field.engine->StepFrame(1.0f / 60.0f);
        state.PauseTiming();
        for (NavMeshAgent* agent : agents) {
            if (!agent->HasPath() || agent->RemainingDistance() <= agent->StoppingDistance())
                agent->SetDestination(Playfield::RandomPoint());
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameAgents)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
