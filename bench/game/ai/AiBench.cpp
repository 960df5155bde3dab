// The enemies' state machines with the soldier in range: a whole frame of 30
// enemies that each carry four states (stand and shoot, look at a point of
// interest, patrol, pause), and the machines' own update from 10 to 200
// enemies, whose cost per enemy must stay flat. Counters: physics queries (rays)
// per frame or per update pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/support/GameBenchEngine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorStats.h"
#include "game/actors/Player.h"
#include "game/ai/ActorAI.h"
#include "game/ai/EnemyBase.h"
#include "game/combat/CombatManager.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/core/Pool.h"
#include "tests/support/SetField.h"

namespace game {
namespace {

// Measures enemy state machines around a soldier at the origin, either as whole engine frames or
// as direct Update calls. Field builds the world in its constructor: templates, managers, ground
// and navigation mesh first, then the soldier and the enemies, then the switch to the Game state
// and a short warm-up. The benchmarks loop over its machines or step its engine. Each reads the
// physics query total before its loop, and RaysPer turns the growth into a figure per iteration.
constexpr float kDt = 1.0f / 60.0f;

// The firing range of 9 exceeds the 8 m outer edge of the ring from Spot, so each enemy starts
// within range of the soldier. AIStandingAttack has to stay the first state, because the attacking
// counter compares against States().front().
const nlohmann::json kEnemy = {
    {"name", "BenchEnemy"},
    {"layer", "Enemy"},
    {"components",
     {{{"type", "ActorStats"}, {"_healthPoints", 30}, {"_movementSpeed", 3.0}},
      {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
      {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
      {{"type", "NavMeshAgent"}, {"radius", 0.35}, {"speed", 3.0}},
      {{"type", "WeaponController"}, {"_firingRange", 9}},
      {{"type", "Enemy"},
       {"_name", "BenchEnemy"},
       {"_mainCollider", "ref:#CapsuleCollider"},
       {"_actorStats", "ref:#ActorStats"},
       {"_navMeshAgent", "ref:#NavMeshAgent"}},
      {{"type", "EnemyAI"}},
      {{"type", "AIStandingAttack"}, {"_priotity", 0}},
      {{"type", "AILookAtPoint"}, {"_priotity", 5}},
      {{"type", "AIPatrolState"},
       {"_priotity", 10},
       {"_canBeInterruptedBy", {"ref:#AIStandingAttack", "ref:#AILookAtPoint"}}},
      {{"type", "AIStandingIdle"}, {"_priotity", 20}, {"_canEnterToItself", true}}}}};

/// Points spread evenly over a ring band between 2 m and 8 m around the origin.
eng::Vector3 Spot(int index, int count) {
    // The half step keeps t strictly between 0 and 1. With 30 enemies, index 0 gives t = 0.0167
    // and radius 2.1, and index 29 gives t = 0.983 and radius 7.9.
    const float t = (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
    const float radius = 2.0f + 6.0f * t;
    // Each point turns about 137.5 degrees from the one before, so neighbours in index do not line
    // up on one ray from the centre.
    const float angle = static_cast<float>(index) * 2.39996f;  // the golden angle, in radians
    return {radius * std::cos(angle), 0, radius * std::sin(angle)};
}

// Owns the world one benchmark runs in. The templates and config are members because the
// references made in the constructor are built from their raw addresses, so they must stay in
// place while the scene is in use. The manager and machines pointers are not owned and are invalid
// once the scene is destroyed.
struct Field {
    std::unique_ptr<eng::Engine> engine;
    std::filesystem::path prefsPath;
    std::unique_ptr<eng::GameObject> soldierTemplate;
    std::unique_ptr<eng::GameObject> enemyTemplate;
    GameManagerConfig config;
    GameManager* manager = nullptr;
    std::vector<ActorAI*> machines;

    explicit Field(int enemyCount) {
        engine = bench::MakeGameBenchEngine(PATHSTRIKE_ASSETS_DIR);
        prefsPath = std::filesystem::temp_directory_path() / "pathstrike_bench_ai.db";
        // Starts from no stored preferences, so an earlier run cannot influence this one.
        std::filesystem::remove(prefsPath);
        eng::Prefs::Open(prefsPath);
        soldierTemplate = eng::GameObject::CreateDetached("Soldier");
        soldierTemplate->SetLayer(GameLayers::Player);
        soldierTemplate->AddComponent<ActorStats>();
        soldierTemplate->AddComponent<eng::CapsuleCollider>();
        soldierTemplate->AddComponent<Player>();
        config.PlayerTemplate = eng::AssetRef<eng::GameObject>("bench/Soldier", soldierTemplate.get());
        eng::ObjectBuilder builder(engine->GetSystem<eng::AssetDatabase>(), "bench", kEnemy, "bench");
        // The components are created first and their fields applied after, on the same builder, so
        // that a "ref:#" field can name a component listed later, as Enemy does before the states.
        enemyTemplate = builder.CreateDetached();
        builder.ApplyFields();

        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        Pool* pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
        // Kept out of the scene until Config has been set through Reflect; AddRoot then hands over
        // ownership, while the manager pointer stays for later use.
        auto holder = eng::GameObject::CreateDetached("GameManager");
        manager = holder->AddComponent<GameManager>();
        eng::test::FieldSetter<eng::AssetRef<GameManagerConfig>> setConfig(
            "Config", eng::AssetRef<GameManagerConfig>("bench", &config));
        manager->Reflect(setConfig);
        engine->ActiveScene().AddRoot(std::move(holder));
        eng::GameObject::Create("CombatManager")->AddComponent<CombatManager>();
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        ground->SetLayer(GameLayers::Ground);
        // A box 1 m high centred at -0.5 puts its top at y = 0, the height Spot uses. It reaches
        // 20 m each way, well past the 8 m ring.
        ground->Transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->SetSize({40, 1, 40});
        auto* nav = eng::GameObject::Create("NavMesh")->AddComponent<eng::NavMeshBuilder>();
        nav->SetSize({60, 20, 60});
        nav->SetWalkableLayers(eng::LayerMask::FromLayer(GameLayers::Ground));
        // The mesh is built before any agent is warped onto it.
        nav->BuildNow();
        // This frame has to come before the next line, which dereferences the current player.
        engine->StepFrame(kDt);  // the menu: an empty chunk and the soldier at its start
        manager->CurrentPlayer().Value()->MoveToPosition({0, 0, 0});

        PoolableObject* prototype = enemyTemplate->GetComponent<PoolableObject>();
        for (int i = 0; i < enemyCount; ++i) {
            auto* enemy = dynamic_cast<EnemyBase*>(pool->CreateObject(prototype, nullptr));
            const eng::Vector3 pos = Spot(i, enemyCount);
            enemy->NavMeshAgent()->Warp(pos);
            // Turns the enemy towards the origin, where the soldier stands: from (2.1, 0, 0) it
            // looks along (-1, 0, 0). The radius is never below 2, so the vector can be
            // normalized.
            enemy->Transform().SetRotation(eng::Quaternion::LookRotation(-pos.Normalized()));
            enemy->InitializationFinished();
            machines.push_back(enemy->GameObject().GetComponent<ActorAI>());
        }
        // Play starts only after every enemy is placed and listed, so the warm-up frames run with
        // the full set.
        manager->SetGameState(GameStates::Game);
        for (int i = 0; i < 10; ++i)
            engine->StepFrame(kDt);  // every machine has chosen its first state
    }
    // The order matters: objects go while the engine still exists, then the engine, then the
    // preferences are closed, and only then are their files removed.
    ~Field() {
        engine->ActiveScene().DestroyAll();
        engine.reset();
        eng::Prefs::Close();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(prefsPath.string() + suffix);
    }
    // A running total that includes setup, so callers subtract a reading taken before their loop.
    int64_t Queries() { return engine->GetSystem<eng::PhysicsWorld>().QueryCount(); }
};

// Call it after the timed loop, when iterations() is final. One iteration covers all the machines,
// so the figure is not per enemy.
void RaysPer(benchmark::State& state, Field& field, int64_t before, const char* name) {
    state.counters[name] =
        static_cast<double>(field.Queries() - before) / static_cast<double>(state.iterations());
}

// A whole frame (physics, agents, every machine and its states) with 30 enemies around the soldier.
void BM_Frame_30EnemiesFourStates(benchmark::State& state) {
    Field field(30);
    const int64_t before = field.Queries();
    for (auto _ : state)
        field.engine->StepFrame(kDt);
    RaysPer(state, field, before, "rays_per_frame");
    int attacking = 0;
    // Counts machines now in their first state, AIStandingAttack; one with no current state adds
    // 0.
    for (const ActorAI* ai : field.machines)
        attacking += ai->CurrentState() && ai->CurrentState() == ai->States().front().Get();
    state.counters["attacking"] = attacking;
}
BENCHMARK(BM_Frame_30EnemiesFourStates)->Unit(benchmark::kMicrosecond);

// The machines' own update (the choice and its entry tests) for 30 enemies, nothing else.
void BM_AiUpdate_30EnemiesFourStates(benchmark::State& state) {
    Field field(30);
    const int64_t before = field.Queries();
    // No frame is stepped here, so the physics step and agent movement stay out of the timing.
    for (auto _ : state) {
        for (ActorAI* ai : field.machines)
            ai->Update();
    }
    RaysPer(state, field, before, "rays_per_update");
}
BENCHMARK(BM_AiUpdate_30EnemiesFourStates)->Unit(benchmark::kMicrosecond);

// The cost per enemy of the machines' update from 10 to 200 enemies: it must stay flat.
void BM_AiUpdatePerEnemy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Field field(count);
    const int64_t before = field.Queries();
    for (auto _ : state) {
        for (ActorAI* ai : field.machines)
            ai->Update();
    }
    RaysPer(state, field, before, "rays_per_update");
    // Gives the linear fit requested at registration its N; a flat cost per enemy means total time
    // grows in proportion to it.
    state.SetComplexityN(count);
    // The inverted rate is time divided by (count x iterations): a pass of 100 microseconds over
    // 50 enemies reports 2 microseconds each.
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AiUpdatePerEnemy)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace game
