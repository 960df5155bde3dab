// 100 missiles in flight at once, the way a minigun duel fills the screen: each
// frame every bullet moves and probes the way it travelled; bullets that end on
// the ring of walls around the field are fired again, so the count stays at 100.
// Counters: rays per frame (every physics query) and missiles in flight.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GameBenchEngine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "game/core/GameLayers.h"
#include "game/GameTypes.h"
#include "game/actors/Actor.h"
#include "game/actors/ActorStats.h"
#include "game/combat/missiles/MissileBase.h"
#include "game/core/Pool.h"
#include "game/world/Obstacle.h"

namespace game {
namespace {

constexpr int kInFlight = 100;
constexpr float kWallRadius = 25;  ///< Metres from the shooter to the ring of walls.

struct Field {
    std::unique_ptr<eng::Engine> engine;
    eng::AssetDatabase* assets = nullptr;
    Pool* pool = nullptr;
    Actor* shooter = nullptr;
    MissileBase* prototype = nullptr;
    std::vector<MissileBase*> missiles;
    int launched = 0;

    Field(const std::string& missileId, Fractions side) {
        engine = bench::MakeGameBenchEngine(PATHSTRIKE_ASSETS_DIR);
        assets = &engine->GetSystem<eng::AssetDatabase>();
        pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
        eng::GameObject* body = eng::GameObject::Create("Shooter");
        body->SetLayer(side == Fractions::Dark ? GameLayers::Enemy : GameLayers::Player);
        body->AddComponent<ActorStats>();
        shooter = body->AddComponent<Actor>();
        shooter->SetFraction(side);
        // A ring of sixteen walls, each a stopper, so every flight ends after about a second.
        for (int i = 0; i < 16; ++i) {
            const float angle = static_cast<float>(i) * 22.5f;
            eng::GameObject* wall = eng::GameObject::Create("Wall");
            wall->SetLayer(GameLayers::Obstacle);
            wall->Transform().SetPosition(eng::Quaternion::AngleAxis(angle, eng::Vector3::Up()) *
                                          eng::Vector3{0, 1, kWallRadius});
            wall->Transform().SetRotation(eng::Quaternion::AngleAxis(angle, eng::Vector3::Up()));
            wall->AddComponent<eng::BoxCollider>()->SetSize({10.5f, 2, 0.5f});
            wall->AddComponent<Obstacle>();
        }
        prototype = assets->GetTemplate(missileId)->GetComponent<MissileBase>();
        TopUp();
    }

    /// Fires new missiles, fanned around the shooter, until kInFlight are in the air.
    void TopUp() {
        std::erase_if(missiles, [](MissileBase* m) { return m->IsIdleInPool(); });
        while (static_cast<int>(missiles.size()) < kInFlight) {
            const float angle = static_cast<float>(launched++ % 360) * 7.3f;
            const eng::Quaternion rotation = eng::Quaternion::AngleAxis(angle, eng::Vector3::Up());
            auto* missile = dynamic_cast<MissileBase*>(
                pool->CreateObject(prototype, nullptr, rotation * eng::Vector3{0, 1, 0.6f}, rotation));
            missile->Init(shooter, 30);
            missiles.push_back(missile);
        }
    }
};

void RunFlight(benchmark::State& state, const std::string& missileId, Fractions side) {
    Field field(missileId, side);
    eng::PhysicsWorld& physics = field.engine->GetSystem<eng::PhysicsWorld>();
    for (int i = 0; i < 120; ++i) {  // warm the pools: effects and projectiles exist before timing
        field.engine->StepFrame(1.0f / 60.0f);
        field.TopUp();
    }
    const int64_t queriesBefore = physics.QueryCount();
    int64_t inFlight = 0;
    for (auto _ : state) {
        field.engine->StepFrame(1.0f / 60.0f);
        state.PauseTiming();
        field.TopUp();
        inFlight += static_cast<int64_t>(field.missiles.size());
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["rays_per_frame"] = static_cast<double>(physics.QueryCount() - queriesBefore) / frames;
    state.counters["missiles"] = static_cast<double>(inFlight) / frames;
}

void BM_PlayerBulletsInFlight(benchmark::State& state) {
    RunFlight(state, "templates/missiles/Bullet", Fractions::Light);
}
void BM_EnemyBulletsInFlight(benchmark::State& state) {
    RunFlight(state, "templates/missiles/EnemyBullet", Fractions::Dark);
}
void BM_CannonShellsInFlight(benchmark::State& state) {
    RunFlight(state, "templates/missiles/CannonShell", Fractions::Light);
}

BENCHMARK(BM_PlayerBulletsInFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyBulletsInFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CannonShellsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
