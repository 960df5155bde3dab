// Characters headless: 30 rigged enemies walking (animator, aim rig, bridges,
// kinematic ragdoll bodies following the pose) beside 10 ragdolls that are
// thrown and settle again and again. The whole frame, the animation phase per
// walking actor, and painting one hit on a character's meshes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/GameBenchEngine.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectBuilder.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/core/GameLayers.h"
#include "game/actors/Actor.h"
#include "game/actors/ragdoll/ActorRagdoll.h"
#include "game/actors/visual/ActorVisualBase.h"
#include "game/actors/visual/ActorVisualControllerBase.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/core/LayerCollisionTable.h"
#include "game/core/Pool.h"
#include "game/world/VertexPainter.h"

namespace game {
namespace {

constexpr int kWalkers = 30;
constexpr int kRagdolls = 10;
constexpr float kFrame = 1.0f / 60.0f;

struct World {
    std::unique_ptr<eng::Engine> engine;
    eng::AssetDatabase* assets = nullptr;
    Pool* pool = nullptr;
    std::vector<Actor*> walkers;
    std::vector<Actor*> fallen;
    int frame = 0;

    World() {
        engine = bench::MakeGameBenchEngine(PATHSTRIKE_ASSETS_DIR);
        eng::RegisterAnimTypes();
        eng::RegisterAudioTypes();
        assets = &engine->GetSystem<eng::AssetDatabase>();
        eng::RegisterAnimationKinds(*assets);
        eng::RegisterSoundKind(*assets);
        // The session every frame of play has (its first level and soldier included): without it
        // each lookup of it would search the scene.
        eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
        const nlohmann::json session = {
            {"name", "GameManager"},
            {"components", {{{"type", "GameManager"}, {"Config", "asset:configs/GameManagerConfig"}}}}};
        eng::ObjectBuilder builder(*assets, "bench", session, "bench");
        std::unique_ptr<eng::GameObject> holder = builder.CreateDetached();
        builder.ApplyFields();
        engine->ActiveScene().AddRoot(std::move(holder));
        pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
        eng::Instantiate(*assets->GetTemplate("templates/world/NavMesh"));
        eng::GameObject::Create("LayerCollisions")
            ->AddComponent<LayerCollisionTable>()
            ->Apply(*assets->Get<LayerCollisionConfig>("configs/LayerCollisions"));
        eng::GameObject* ground = eng::GameObject::Create("Ground");
        ground->SetLayer(GameLayers::Ground);
        ground->Transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->SetSize({80, 1, 80});
        for (int i = 0; i < kWalkers; ++i) {
            Actor* a = Spawn("templates/enemies/EnemyRifleman", {(i % 6) * 2.5f - 6, 0, (i / 6) * 2.5f});
            a->SetMovingState(MovingStates::Moving);
            walkers.push_back(a);
        }
        for (int i = 0; i < kRagdolls; ++i)
            fallen.push_back(Spawn("templates/enemies/EnemyBrute", {i * 2.5f - 12, 0, -6}));
        Throw();
    }
    Actor* Spawn(const char* id, const eng::Vector3& pos) {
        Actor* actor = pool->CreateObject<Actor>(assets->GetTemplate(id), nullptr);
        actor->Transform().SetPosition(pos);
        actor->InitializationFinished();
        return actor;
    }
    /// Stands the fallen up (animation mode, stored poses) and throws them down again.
    void Throw() {
        for (Actor* a : fallen) {
            if (a->IsDead()) a->Heal(1000);
            a->Kill();
            a->Push(a->Transform().Position() + eng::Vector3(0, 1, 0), eng::Vector3::Forward(), 4);
        }
    }
    void Walk() {
        for (Actor* a : walkers)
            a->Transform().SetPosition(a->Transform().Position() + eng::Vector3(0, 0, 0.05f));
        if (++frame % 90 == 0) {
            for (Actor* a : walkers)  // back to the start, so they never walk off
                a->Transform().SetPosition(a->Transform().Position() - eng::Vector3(0, 0, 4.5f));
            Throw();
        }
    }
};

void BM_Frame30Walking10Ragdolls(benchmark::State& state) {
    World world;
    for (int i = 0; i < 60; ++i) {
        world.Walk();
        world.engine->StepFrame(kFrame);
    }
    for (auto _ : state) {
        world.Walk();
        world.engine->StepFrame(kFrame);
    }
    state.counters["actors"] = kWalkers + kRagdolls;
}
BENCHMARK(BM_Frame30Walking10Ragdolls)->Unit(benchmark::kMillisecond);

// The animation phase alone (every animator advanced, then every aim rig), reported per walker.
void BM_AnimationPhasePerActor(benchmark::State& state) {
    World world;
    eng::AnimationSystem& animation = world.engine->GetSystem<eng::AnimationSystem>();
    for (int i = 0; i < 10; ++i) {
        world.Walk();
        world.engine->StepFrame(kFrame);
    }
    for (auto _ : state)
        animation.Animate();
    state.counters["animators"] = animation.AnimatorCount();
    state.counters["per_walker"] =
        benchmark::Counter(static_cast<double>(kWalkers),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationPhasePerActor)->Unit(benchmark::kMicrosecond);

// One hit mark on a character: every vertex of its parts tested against the mark.
void BM_PaintOneHit(benchmark::State& state) {
    World world;
    world.engine->StepFrame(kFrame);
    ActorVisualBase* visual = world.walkers.front()->VisualController()->Visual().Value().Get();
    VertexPainter* painter = visual->Painter();
    const eng::Vector3 chest = visual->RagdollPoint().Position();
    for (auto _ : state) {
        painter->PaintAt(chest);
        state.PauseTiming();
        painter->Clear();
        state.ResumeTiming();
    }
    state.counters["vertices"] = painter->VertexCount();
}
BENCHMARK(BM_PaintOneHit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
