// The target search as weapon controllers run it on every check tick: the
// soldier among enemies and breakables in range, an enemy's search (which only
// the soldier can answer), and the cost per enemy from 10 to 200 enemies, both
// with every candidate in sight (the usual case) and with every one behind a
// wall (every candidate needs its own ray). Counters: rays per call (every
// physics query the call made) and candidates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchSession.h"
#include "bench/support/GameBenchEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorStats.h"
#include "game/actors/Player.h"
#include "game/ai/EnemyBase.h"
#include "game/combat/CombatManager.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/core/Pool.h"
#include "game/world/Chunk.h"
#include "tests/support/CombatStandIns.h"

namespace game {
namespace {

constexpr float kRange = 10;  ///< The soldier's firing range in the benchmark. [Units: m]

/// A body on a layer, with a kinematic rigid body and a capsule, as actors are built.
eng::GameObject& Body(const std::string& name, int layer, const eng::Vector3& pos) {
    eng::GameObject* object = eng::GameObject::Create(name);
    object->SetLayer(layer);
    object->Transform().SetPosition(pos);
    object->AddComponent<eng::CapsuleCollider>();
    object->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    object->AddComponent<ActorStats>();
    return *object;
}

/// Points spread evenly over a ring band between 2 m and 9 m around the origin.
eng::Vector3 Spot(int index, int count) {
    const float t = (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
    const float radius = 2.0f + 7.0f * t;
    const float angle = static_cast<float>(index) * 2.39996f;  // the golden angle, in radians
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

struct Ground {
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path prefsPath;
    std::unique_ptr<eng::GameObject> soldierTemplate;
    GameManagerConfig config;
    GameManager* manager = nullptr;
    CombatManager* combat = nullptr;
    test::FixtureSpawner* spawner = nullptr;
    std::vector<EnemyBase*> enemies;

    Ground(int enemyCount, int crateCount, bool bunker) {
        engine = bench::MakeGameBenchEngine(PATHSTRIKE_ASSETS_DIR);
        prefsPath = std::filesystem::temp_directory_path() / "pathstrike_bench_targets.db";
        std::filesystem::remove(prefsPath);
        eng::Prefs::Open(prefsPath);
        soldierTemplate = eng::GameObject::CreateDetached("Soldier");
        soldierTemplate->SetLayer(GameLayers::Player);
        soldierTemplate->AddComponent<ActorStats>();
        soldierTemplate->AddComponent<eng::CapsuleCollider>();
        soldierTemplate->AddComponent<Player>();
        config.PlayerTemplate = eng::AssetRef<eng::GameObject>("bench/Soldier", soldierTemplate.get());

        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        eng::GameObject::Create("Pool")->AddComponent<Pool>();
        manager = bench::AddBenchSession(*engine, config);
        combat = eng::GameObject::Create("CombatManager")->AddComponent<CombatManager>();
        engine->StepFrame(0.02f);  // the menu: an empty chunk and the soldier at its start

        Chunk& chunk = *manager->CurrentChunk().Value().Get();
        spawner = eng::GameObject::Create("Spawner")->AddComponent<test::FixtureSpawner>();
        chunk.RegisterLevelObject(*spawner);
        // Enemies and crates alternate over the band while both last.
        const int total = enemyCount + crateCount;
        for (int i = 0; i < total; ++i) {
            const eng::Vector3 pos = Spot(i, total);
            const bool enemiesLeft = static_cast<int>(enemies.size()) < enemyCount;
            if (enemiesLeft && (crateCount == 0 || i % 2 == 0)) {
                auto* enemy = Body("Enemy", GameLayers::Enemy, pos).AddComponent<EnemyBase>();
                enemies.push_back(enemy);
                spawner->enemies.Add(enemy);
            } else {
                eng::GameObject* crate = eng::GameObject::Create("Crate");
                crate->Transform().SetPosition(pos);
                crate->AddComponent<eng::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
                chunk.RegisterLevelObject(*crate->AddComponent<test::FixtureCrate>());
                --crateCount;
            }
        }
        if (bunker) {
            // Four walls close around the soldier: every candidate is out of sight.
            for (int side = 0; side < 4; ++side) {
                eng::GameObject* wall = eng::GameObject::Create("Wall");
                wall->SetLayer(GameLayers::Obstacle);
                const float s = side < 2 ? 1.0f : -1.0f;
                const bool alongX = side % 2 == 0;
                wall->Transform().SetPosition(alongX ? eng::Vector3{0, 1, 1.2f * s}
                                                     : eng::Vector3{1.2f * s, 1, 0});
                wall->AddComponent<eng::BoxCollider>()->SetSize(alongX ? eng::Vector3{2.6f, 2, 0.2f}
                                                                       : eng::Vector3{0.2f, 2, 2.6f});
            }
        }
        engine->StepFrame(0.02f);
    }
    ~Ground() {
        engine->ActiveScene().DestroyAll();
        engine.reset();
        eng::Prefs::Close();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(prefsPath.string() + suffix);
    }

    Player& Soldier() { return *manager->CurrentPlayer().Value().Get(); }
    int64_t Queries() { return engine->GetSystem<eng::PhysicsWorld>().QueryCount(); }
};

template <class Search>
void Measure(benchmark::State& state, Ground& ground, Search&& search) {
    const int64_t before = ground.Queries();
    int64_t calls = 0;
    int found = 0;
    for (auto _ : state) {
        found += search() ? 1 : 0;
        ++calls;
    }
    state.counters["rays_per_call"] =
        static_cast<double>(ground.Queries() - before) / static_cast<double>(calls);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(calls);
}

// The soldier's check tick with 40 enemies and 40 breakables, all in range and in sight.
void BM_PlayerSearch_40Enemies40Breakables(benchmark::State& state) {
    Ground ground(40, 40, false);
    Measure(state, ground, [&] { return ground.combat->GetBestTarget(ground.Soldier(), kRange); });
    state.counters["candidates"] = 80;
}
BENCHMARK(BM_PlayerSearch_40Enemies40Breakables)->Unit(benchmark::kMicrosecond);

// The same field with the soldier walled in: no candidate is in sight, each costs its ray.
void BM_PlayerSearch_40Enemies40Breakables_AllHidden(benchmark::State& state) {
    Ground ground(40, 40, true);
    Measure(state, ground, [&] { return ground.combat->GetBestTarget(ground.Soldier(), kRange); });
    state.counters["candidates"] = 80;
}
BENCHMARK(BM_PlayerSearch_40Enemies40Breakables_AllHidden)->Unit(benchmark::kMicrosecond);

// An enemy's check tick on the same field: its side ignores the crates and its own kind.
void BM_DarkSourceSearch_40Enemies40Breakables(benchmark::State& state) {
    Ground ground(40, 40, false);
    EnemyBase& shooter = *ground.enemies.back();
    Measure(state, ground, [&] { return ground.combat->GetBestTarget(shooter, 12); });
}
BENCHMARK(BM_DarkSourceSearch_40Enemies40Breakables)->Unit(benchmark::kMicrosecond);

/// Reports the time per enemy and lets the library fit the growth.
void PerEnemy(benchmark::State& state, int count) {
    state.SetComplexityN(count);
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void EnemyCounts(benchmark::internal::Benchmark* b) {
    for (int count : {10, 25, 50, 100, 200})
        b->Arg(count);
    b->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}

// The cost per enemy: enemies only, in sight; it must stay flat as the count grows.
void BM_PlayerSearchPerEnemy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Ground ground(count, 0, false);
    Measure(state, ground, [&] { return ground.combat->GetBestTarget(ground.Soldier(), kRange); });
    PerEnemy(state, count);
}
BENCHMARK(BM_PlayerSearchPerEnemy)->Apply(EnemyCounts);

// The cost per enemy when every enemy needs its ray (walled in).
void BM_PlayerSearchPerEnemy_AllHidden(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Ground ground(count, 0, true);
    Measure(state, ground, [&] { return ground.combat->GetBestTarget(ground.Soldier(), kRange); });
    PerEnemy(state, count);
}
BENCHMARK(BM_PlayerSearchPerEnemy_AllHidden)->Apply(EnemyCounts);

// An area search (a blast in the middle of the crowd), every enemy in it collected.
void BM_AreaSearchPerEnemy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Ground ground(count, 0, false);
    test::FixtureSource blast;
    blast.fraction = Fractions::Light;
    Measure(state, ground,
            [&] { return !ground.combat->GetTargetsInRange(blast, kRange, true, true).empty(); });
    PerEnemy(state, count);
}
BENCHMARK(BM_AreaSearchPerEnemy)->Apply(EnemyCounts);

}  // namespace
}  // namespace game
