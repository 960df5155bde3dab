#include "WorldFixture.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/joystick/JoystickTypes.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameLayers.h"
#include "game/world/ChunkDataReader.h"

namespace game::test {
namespace {

// Records the real time of the trigger enters of its own object.
class EnterProbe : public eng::Component {
public:
    // Points to a list owned by the test, which must outlive the probe. It is null between
    // AddComponent and the assignment, hence the check.
    std::vector<double>* enters = nullptr;
    void OnTriggerEnter(eng::Collider&) override {
        if (enters) enters->push_back(eng::Time::RealTime());
    }
};

// Stands in for the soldier where the actors do not register one: a "Player" is all a trigger asks of
// the collider that enters it.
class StandInPlayer : public eng::Component {};

}  // namespace

void RegisterTypes() {
    eng::RegisterAnimTypes();  // the catalogue's enemies wear animated looks
    eng::RegisterAssetTypes();
    eng::RegisterNavTypes();
    eng::RegisterPhysicsTypes();
    eng::RegisterRenderTypes();
    eng::RegisterSplineTypes();  // ropes are laid along curves
    eng::RegisterTweenTypes();
    eng::RegisterUiTypes();  // the seat controls of the HUD
    eng::RegisterJoystickTypes();
    RegisterGameTypes();
    if (!eng::TypeRegistry::Find("Player")) eng::TypeRegistry::Component<StandInPlayer>("Player");
    eng::TypeRegistry::Component<TestSpawner>("TestSpawner");
    eng::TypeRegistry::Component<EnterProbe>("EnterProbe");
}

void SetManagerConfig::Visit(const char* name, void* field, const eng::FieldType&) {
    // Compares the text, not the pointers. Fields with other names keep their values.
    if (std::string_view(name) == "Config")
        *static_cast<eng::AssetRef<GameManagerConfig>*>(field) = {"configs/GameManagerConfig", _config};
}

void TestSpawner::StartSpawn() {
    ++starts;
    eng::NavMeshHit hit;
    // Sampled at the moment of the start, within 0.5 of the spawner, so a test can tell whether
    // the navigation mesh was there before spawning began.
    navMeshUnderAtStart = eng::NavMesh::SamplePosition(Transform().Position(), hit, 0.5f);
}

// Each index from 0 to 15 gives the address of its own static byte, so the same index yields the
// same pointer on every call.
EnemyBase* FakeEnemy(int index) {
    static char identities[16];
    return reinterpret_cast<EnemyBase*>(&identities[index]);
}

WorldTest::WorldTest() {
    RegisterTypes();
    assets = &engine.GetSystem<eng::AssetDatabase>();
    assets->SetRoot(PATHSTRIKE_ASSETS_DIR);
    eng::RegisterSoundKind(*assets);  // weapons carry their shot sounds
    eng::RegisterAnimationKinds(*assets);
    GameLayers::Install(*assets);
    pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
    // Without this template the world simply has no navigation object.
    if (eng::GameObject* navMesh = assets->GetTemplate("templates/world/NavMesh")) eng::Instantiate(*navMesh);
}

// The destructor body runs before the members are destroyed, so probes still have their list and
// components their engine.
WorldTest::~WorldTest() {
    engine.ActiveScene().DestroyAll();
}

LevelObjectsConfig* WorldTest::Catalogue() {
    return assets->Get<LevelObjectsConfig>("configs/LevelObjectsConfig");
}

eng::GameObject* WorldTest::White0() {
    return assets->GetTemplate("templates/world/White_0");
}

ChunkData WorldTest::Read(const std::string& json) {
    std::vector<DocumentProblem> problems;
    std::optional<ChunkData> data = ChunkDataReader::Parse(json, problems);
    // The failure shows the first problem but does not stop the test, so an empty ChunkData is
    // returned for the caller to go on with.
    EXPECT_TRUE(data.has_value()) << (problems.empty() ? "" : problems[0].Describe("doc"));
    return data ? *data : ChunkData{};
}

Chunk* WorldTest::Build(const ChunkData* data, LevelObjectsConfig* catalogue, eng::GameObject* environment) {
    Chunk* chunk = eng::GameObject::Create("Chunk_test")->AddComponent<Chunk>();
    chunk->Construct(data, environment, 0, catalogue);
    return chunk;
}

LevelObjectsConfig& WorldTest::CatalogueWithSpawner() {
    // Built at the first call and reused by later ones, so the items are added once.
    if (!_withSpawnerBuilt) {
        _withSpawnerBuilt = true;
        for (const LevelObjectConfigItem& item : Catalogue()->LevelObjects()) {
            // Items without a prototype are left out of the copy.
            if (LevelObjectBase* prototype = item.Prototype())
                _withSpawner.AddLevelObject(item.Id, *prototype);
        }
        // Detached, so the template stays out of the scene and belongs to the fixture.
        _spawnerTemplate = eng::GameObject::CreateDetached("Spawner");
        _spawnerTemplate->AddComponent<TestSpawner>();
        _withSpawner.AddLevelObject("spawner", *_spawnerTemplate->GetComponent<TestSpawner>());
    }
    return _withSpawner;
}

eng::GameObject* WorldTest::MakePlayer(const eng::Vector3& position) {
    eng::GameObject* player = eng::GameObject::Create("Player");
    player->SetLayer(GameLayers::Player);
    player->Transform().SetPosition(position);
    auto* capsule = player->AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    // Half the height of 1.8, so the capsule spans 0 to 1.8 above the position, which is thus at
    // the feet.
    capsule->SetCenter({0, 0.9f, 0});
    auto* body = player->AddComponent<eng::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    player->AddComponent(eng::TypeRegistry::Find("Player")->createComponent());
    player->AddComponent<EnterProbe>()->enters = &playerEnters;
    return player;
}

// Steps of equal length: Step(2) at the default dt is about 0.033 s. A count of zero does nothing.
void WorldTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        engine.StepFrame(dt);
}

}  // namespace game::test
