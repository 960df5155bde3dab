/*
 * Builds a complete combat session in code, fills its ground on request and takes it down again.
 * SetUp registers types and assets, opens a scratch settings file, points the manager's config at
 * a soldier template made from the virtual description, and runs one frame so that the manager
 * creates the first chunk and the soldier. The helpers depend on that frame: spawners, crates and
 * points of interest are registered in whichever chunk is current when they are added, while
 * enemies are reached through their spawner's list.
 */
#include "CombatFixture.h"

#include <algorithm>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/storage/Prefs.h"
#include "game/actors/Player.h"
#include "game/core/GameModel.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game::test {

eng::Vector3 FixturePoi::GetWorldPos() const {
    return Transform().Position();
}

// Order matters here: AbilityTest patches the Player entry by its index, 3. The rotation curve has
// the same value at both keys, so the soldier turns at 360 whether the target is near or 20 metres
// off.
nlohmann::json CombatTest::SoldierDescription() const {
    return {{"name", "Soldier"},
            {"layer", "Player"},
            {"components",
             {{{"type", "ActorStats"}, {"_healthPoints", 100}, {"_movementSpeed", 4.0}},
              {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
              {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
              {{"type", "Player"},
               {"_name", "Soldier"},
               {"_rotationEnabled", true},
               {"_rotationSpeedByDistance", {{"keys", {{0, 360}, {20, 360}}}}},
               {"_mainCollider", "ref:#CapsuleCollider"},
               {"_actorStats", "ref:#ActorStats"}}}}};
}

// Names the base version explicitly because SoldierDescription is virtual: an override that calls
// this helper would otherwise call itself without end.
nlohmann::json CombatTest::ArmedSoldierDescription(float firingRange, float checkFreq) const {
    nlohmann::json soldier = CombatTest::SoldierDescription();
    soldier["components"].push_back({{"type", "PlayerWeaponController"},
                                     {"_firingRange", firingRange},
                                     {"_checkFreq", checkFreq},
                                     {"_aimingTime", 0.3},
                                     {"_shootAngle", 15},
                                     {"_aimTemplate", "asset:templates/fx/AimMarker"}});
    soldier["children"] = {{{"template", "asset:templates/weapons/Rifle"}, {"position", {0.2, 1.2, 0.3}}}};
    return soldier;
}

nlohmann::json CombatTest::EnemyDescription(int health, int priority) {
    return {{"name", "Grunt"},
            {"layer", "Enemy"},
            {"components",
             {{{"type", "ActorStats"}, {"_healthPoints", health}, {"_movementSpeed", 3.0}},
              {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
              {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
              {{"type", "EnemyBase"},
               {"_name", "Grunt"},
               {"_targetPriority", priority},
               {"_mainCollider", "ref:#CapsuleCollider"},
               {"_actorStats", "ref:#ActorStats"}}}}};
}

void CombatTest::SetUp() {
    eng::Log::SetConsoleEnabled(false);
    testing::RegisterTypesForTests();
    // The type registry outlives a single test, so the fixture types are registered by the first
    // SetUp in the process and skipped by later ones. They go in together, so checking one name
    // covers all three.
    if (!eng::TypeRegistry::Find("FixtureSpawner")) {
        eng::TypeRegistry::Component<FixtureSpawner>("FixtureSpawner");
        eng::TypeRegistry::Component<FixtureCrate>("FixtureCrate");
        eng::TypeRegistry::Component<FixturePoi>("FixturePoi");
    }
    assets = &engine.GetSystem<eng::AssetDatabase>();
    assets->SetRoot(PATHSTRIKE_ASSETS_DIR);  // the shipped weapons, missiles and effects
    eng::RegisterSoundKind(*assets);
    eng::RegisterAnimationKinds(*assets);  // the soldier animates
    testing::UsePhysicsLayerNames(*assets);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the file unique, so tests run in parallel don't share settings.
    // Whatever an earlier run left there is deleted before opening, and each test starts from
    // default settings.
    _prefsPath = std::filesystem::temp_directory_path() /
                 (std::string("pathstrike_combat_") + info->test_suite_name() + "_" + info->name() + ".db");
    std::filesystem::remove(_prefsPath);
    eng::Prefs::Open(_prefsPath);

    _soldierTemplate = testing::BuildDetached(*assets, SoldierDescription());
    // The config just points at the template, which the fixture owns; it has to live as long as
    // the manager may create soldiers.
    config.PlayerTemplate = eng::AssetRef<eng::GameObject>("test/Soldier", _soldierTemplate.get());

    eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
    pool = eng::GameObject::Create("Pool")->AddComponent<Pool>();
    // Created outside the scene so that Config is already set when AddRoot brings the manager in.
    // SetField finds the field by its name, so renaming it means changing the string too.
    auto holder = eng::GameObject::CreateDetached("GameManager");
    manager = holder->AddComponent<GameManager>();
    eng::test::SetField(*manager, "Config", eng::AssetRef<GameManagerConfig>("test", &config));
    engine.ActiveScene().AddRoot(std::move(holder));
    combat = eng::GameObject::Create("CombatManager")->AddComponent<CombatManager>();
    targets = eng::GameObject::Create("TargetsManager")->AddComponent<TargetsManager>();
    Step();  // the menu: an empty chunk and the soldier at its start
}

void CombatTest::TearDown() {
    // Goes first because the handlers hold references to spawners and to the test itself, which
    // must not be called while the scene is being destroyed.
    _subscriptions.Clear();
    engine.ActiveScene().DestroyAll();
    eng::Prefs::Close();
    // The settings file is an SQLite database: besides the file itself, its write-ahead log and
    // shared-memory file may be left behind.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(_prefsPath.string() + suffix);
}

void CombatTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        engine.StepFrame(dt);
}

Chunk& CombatTest::CurrentChunk() {
    eng::Ref<Chunk> chunk = manager->CurrentChunk().Value();
    EXPECT_TRUE(chunk);
    return *chunk.Get();
}

// With keepOld the previous chunk stays in the scene but is no longer current, so objects added
// from then on belong to the new one.
Chunk& CombatTest::NewChunk(bool keepOld) {
    if (!keepOld) manager->CleanupCurrentChunk();
    Chunk* chunk = eng::GameObject::Create("Chunk_test")->AddComponent<Chunk>();
    chunk->Construct(nullptr, nullptr, 0, nullptr);
    manager->SetCurrentChunk(chunk);
    return *chunk;
}

FixtureSpawner& CombatTest::AddSpawner() {
    auto* spawner = eng::GameObject::Create("Spawner")->AddComponent<FixtureSpawner>();
    CurrentChunk().RegisterLevelObject(*spawner);
    return *spawner;
}

EnemyBase& CombatTest::AddEnemy(FixtureSpawner& spawner, const eng::Vector3& pos, int health, int priority) {
    eng::GameObject* object = testing::BuildFromJson(*assets, EnemyDescription(health, priority));
    object->Transform().SetPosition(pos);
    auto* enemy = object->GetComponent<EnemyBase>();
    // Keeps the spawner by reference, so it must stay alive while its enemies can die. The list
    // changes during the death call itself, so code that is walking it sees it shrink.
    enemy->OnDeathAsObservable()
        .Subscribe([&spawner, enemy](const eng::Vector3&) { spawner.enemies.Remove(enemy); })
        .AddTo(_subscriptions);
    spawner.enemies.Add(enemy);
    return *enemy;
}

FixtureCrate& CombatTest::AddCrate(const eng::Vector3& pos, int priority, bool canBeTarget) {
    eng::GameObject* object = eng::GameObject::Create("Crate");
    object->Transform().SetPosition(pos);
    object->AddComponent<eng::BoxCollider>()->SetSize({1, 1, 1});
    auto* crate = object->AddComponent<FixtureCrate>();
    // Set before the crate is registered, so whoever learns of it from the chunk sees its final
    // priority and target flag.
    crate->priority = priority;
    crate->canBeTarget = canBeTarget;
    CurrentChunk().RegisterLevelObject(*crate);
    return *crate;
}

FixturePoi& CombatTest::AddPoi(const eng::Vector3& pos, const std::string& name) {
    eng::GameObject* object = eng::GameObject::Create(name);
    object->Transform().SetPosition(pos);
    auto* poi = object->AddComponent<FixturePoi>();
    CurrentChunk().RegisterLevelObject(*poi);
    return *poi;
}

eng::GameObject& CombatTest::AddWall(const eng::Vector3& center, const eng::Vector3& size) {
    eng::GameObject* wall = eng::GameObject::Create("Wall");
    // The layer is looked up by name, which works because SetUp has loaded the layer names. The
    // wall isn't registered in a chunk, so NewChunk leaves it standing.
    wall->SetLayer(eng::PhysicsLayers::NameToLayer("Obstacle"));
    wall->Transform().SetPosition(center);
    wall->AddComponent<eng::BoxCollider>()->SetSize(size);
    return *wall;
}

Player& CombatTest::SoldierAt(const eng::Vector3& pos, const eng::Vector3& look) {
    eng::Ref<Player> player = manager->CurrentPlayer().Value();
    EXPECT_TRUE(player);
    player->MoveToPosition(pos);
    player->Transform().SetRotation(eng::Quaternion::LookRotation(look));
    return *player.Get();
}

IDamageReceiver* CombatTest::Best(const IDamageSource& source, float range) {
    // A search that finds nothing fails the expectation but still returns null, so the calling
    // test goes on and must not use the result unchecked.
    const std::vector<IDamageReceiver*> found = combat->GetTargetsInRange(source, range, false, false);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? nullptr : found.front();
}

}  // namespace game::test
