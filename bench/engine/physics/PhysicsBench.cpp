// Physics costs on the test fixture (a 20 x 20 ground and a wall with a gap): a finger-move's
// worth of ray casts, and one step of a pile of 200 falling boxes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/TestLayers.h"

namespace eng {
namespace {

GameObject* StaticBox(const char* name, Vector3 position, Vector3 size, int layer) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->Transform().SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

void BuildFixture() {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, test::TestLayers::Ground);
    StaticBox("WallLeft", {-5.5f, 1, 0}, {9, 2, 0.5f}, test::TestLayers::Obstacle);
    StaticBox("WallRight", {5.5f, 1, 0}, {9, 2, 0.5f}, test::TestLayers::Obstacle);
}

// 1,000 rays: half straight down onto the ground (the pointer ray), half level sight rays
// across the wall against Obstacle | Ground.
void BM_Raycast1000(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    BuildFixture();
    engine.StepFrame(0.02f);
    Random::InitState(7);
    std::vector<Vector3> origins;
    for (int i = 0; i < 1000; ++i)
        origins.push_back({Random::Range(-9.0f, 9.0f), 10, Random::Range(-9.0f, 9.0f)});
    const LayerMask ground = LayerMask::GetMask({"Ground"});
    const LayerMask sight = LayerMask::GetMask({"Obstacle", "Ground"});
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (int i = 0; i < 1000; i += 2) {
            hits += Physics::Raycast(origins[i], Vector3::Down(), hit, 1000, ground);
            const Vector3 eye{origins[i + 1].x, 1, -5};
            hits += Physics::Raycast(eye, Vector3::Forward(), hit, 10, sight);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// One physics step (sync, Bullet step, write-back, contact pass) with 200 dynamic boxes falling
// into a pile. The pile is reset every 100 steps so the boxes stay awake and in contact.
void BM_Step200Boxes(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    BuildFixture();
    std::vector<Rigidbody*> boxes;
    std::vector<Vector3> starts;
    for (int i = 0; i < 200; ++i) {
        const Vector3 at{-4.5f + (i % 10), 0.6f + 1.1f * (i / 50), 2.0f + (i / 10 % 5)};
        GameObject* go = StaticBox("Box", at, {0.9f, 0.9f, 0.9f}, PhysicsLayers::Default);
        go->Transform().SetRotation(Quaternion::Euler(0, 10.0f * i, 5));
        boxes.push_back(go->AddComponent<Rigidbody>());
        starts.push_back(at);
    }
    PhysicsWorld& world = engine.GetSystem<PhysicsWorld>();
    world.FixedStep(0.02f);
    int step = 0;
    for (auto _ : state) {
        if (++step % 100 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < boxes.size(); ++i) {
                boxes[i]->Transform().SetPosition(starts[i] + Vector3(0, 2, 0));
                boxes[i]->SetVelocity(Vector3::Zero());
                boxes[i]->SetAngularVelocity(Vector3::Zero());
            }
            state.ResumeTiming();
        }
        world.FixedStep(0.02f);
    }
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
}
BENCHMARK(BM_Step200Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
