/*
 * Builds the headless or windowed world that the character tests run in, and rents actors into it.
 * SetUp registers the types, creates the engine, points the asset database at the real assets,
 * then adds the pool, the collision table and the ground. Spawn and Step rely on that order having
 * completed.
 */
#include "CharacterFixture.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameLayers.h"
#include "game/core/LayerCollisionTable.h"

namespace game::testing {

void CharacterFixture::SetUp() {
    eng::RegisterAnimTypes();
    eng::RegisterAssetTypes();
    eng::RegisterAudioTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterNavTypes();
    eng::RegisterRenderTypes();
    eng::RegisterUiTypes();
    RegisterGameTypes();
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{Headless(), 1});
    assets = &engine->GetSystem<eng::AssetDatabase>();
    assets->SetRoot(PATHSTRIKE_ASSETS_DIR);
    eng::RegisterAnimationKinds(*assets);
    eng::RegisterSoundKind(*assets);
    GameLayers::Install(*assets);
    pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
    auto* table = eng::GameObject::Create("LayerCollisions")->AddComponent<LayerCollisionTable>();
    table->Apply(*assets->Get<LayerCollisionConfig>("configs/LayerCollisions"));
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->SetLayer(GameLayers::Ground);
    // The slab is 1 high and centred at -0.5, so its top lies at y = 0, the default height for
    // Spawn.
    ground->Transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->SetSize({40, 1, 40});
}

void CharacterFixture::TearDown() {
    // The engine is still empty when a derived SetUp skips before calling this class's, and
    // TearDown runs even then.
    if (!engine) return;
    engine->ActiveScene().DestroyAll();
    engine.reset();
}

Actor* CharacterFixture::Spawn(const std::string& templateId, const eng::Vector3& pos) {
    eng::GameObject* prototype = assets->GetTemplate(templateId);
    if (!prototype) {
        ADD_FAILURE() << "no template " << templateId;
        return nullptr;
    }
    Actor* actor = pool->CreateObject<Actor>(prototype, nullptr);
    if (!actor) {
        ADD_FAILURE() << templateId << " has no Actor";
        return nullptr;
    }
    actor->Transform().SetPosition(pos);
    // Called after the position is set, so the actor finishes its set-up already standing at pos.
    actor->InitializationFinished();
    return actor;
}

void CharacterFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        engine->StepFrame(dt);
}

}  // namespace game::testing
