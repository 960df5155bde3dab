/*
 * Sets up the ground the AI tests play on and the helpers that fill it. SetUp lays a plate, builds
 * the navigation mesh from it and prepares the two spawner templates. Template() keeps the
 * templates alive for the test and lists enemies in the catalogue by name, which is how spawn
 * entries refer to them. Rent() and PlaceSpawner() then take instances from the pool, and
 * FreshChunk() swaps the chunk that spawners are placed in, so it has to come before
 * PlaceSpawner() when a test needs a certain goal.
 */
#include "AiFixture.h"

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/core/GameLayers.h"
#include "game/core/Pool.h"
#include "game/world/Chunk.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game::test {

void AiTest::SetUp() {
    CombatTest::SetUp();
    // The config refers to the fixture's own catalogue, so enemies that Template() adds later are
    // found through it too.
    config._levelObjectsConfig = eng::AssetRef<LevelObjectsConfig>("test/catalogue", &catalogue);
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->SetLayer(GameLayers::Ground);
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
    // tests place actors.
    ground->Transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<eng::BoxCollider>()->SetSize({40, 1, 40});
    auto* builder = eng::GameObject::Create("NavMesh")->AddComponent<eng::NavMeshBuilder>();
    builder->SetSize({60, 20, 60});
    builder->SetWalkableLayers(eng::LayerMask::FromLayer(GameLayers::Ground));
    // The ground and its layer must be in place by now, since the mesh is built from what exists
    // at this call.
    builder->BuildNow();
    spawnerTemplate = &Template({{"name", "EnemySpawner"}, {"components", {{{"type", "EnemySpawner"}}}}});
    bossSpawnerTemplate = &Template({{"name", "BossSpawner"}, {"components", {{{"type", "BossSpawner"}}}}});
}

void AiTest::TearDown() {
    // The base goes first, while the templates its pool was given pointers to still exist.
    CombatTest::TearDown();
    _templates.clear();
}

eng::GameObject& AiTest::Template(const nlohmann::json& description) {
    _templates.push_back(testing::BuildDetached(*assets, description));
    // The reference is to the object itself, not to its slot in the vector, so it stays valid when
    // later templates make the vector grow.
    eng::GameObject& result = *_templates.back();
    if (result.GetComponent<EnemyBase>()) catalogue.AddEnemy(result.Name(), result);
    return result;
}

nlohmann::json AiTest::EnemyWith(const std::string& name, nlohmann::json components, nlohmann::json children,
                                 int health) {
    nlohmann::json all = {
        {{"type", "ActorStats"}, {"_healthPoints", health}, {"_movementSpeed", 3.0}},
        {{"type", "CapsuleCollider"}, {"radius", 0.35}, {"height", 1.8}, {"center", {0, 0.9, 0}}},
        {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
        {{"type", "NavMeshAgent"}, {"radius", 0.35}, {"speed", 3.0}, {"angularSpeed", 360}},
        {{"type", "Enemy"},
         {"_name", name},
         {"_mainCollider", "ref:#CapsuleCollider"},
         {"_actorStats", "ref:#ActorStats"},
         {"_navMeshAgent", "ref:#NavMeshAgent"}},
        {{"type", "EnemyAI"}}};
    // Added one by one, since pushing the whole array would nest it as a single element.
    for (const auto& c : components)
        all.push_back(c);
    return {{"name", name}, {"layer", "Enemy"}, {"components", all}, {"children", children}};
}

EnemyBase& AiTest::Rent(eng::GameObject& enemyTemplate, const eng::Vector3& pos) {
    auto* enemy = pool->CreateObject<EnemyBase>(&enemyTemplate, nullptr);
    EXPECT_NE(enemy, nullptr);
    enemy->Transform().SetPosition(pos);
    // The agent is moved along with the transform, and both happen before
    // InitializationFinished(), so the enemy starts its life at pos.
    if (eng::NavMeshAgent* agent = enemy->NavMeshAgent()) agent->Warp(pos);
    enemy->InitializationFinished();
    return *enemy;
}

EnemySpawner& AiTest::PlaceSpawner(const eng::Vector3& pos,
                                   const std::vector<SpawnerData::SpawnEntryData>& entries, bool boss) {
    auto* spawner = pool->CreateObject<EnemySpawner>(boss ? bossSpawnerTemplate : spawnerTemplate,
                                                     &CurrentChunk().Transform());
    EXPECT_NE(spawner, nullptr);
    spawner->Transform().SetPosition(pos);
    SpawnerData data;
    data.Type = 1;
    data.SpawnEntryDatas = entries;
    // The entries are handed over before the chunk learns of the spawner, so it is never
    // registered without its data.
    spawner->SetData(data);
    CurrentChunk().RegisterLevelObject(*spawner);
    return *spawner;
}

Chunk& AiTest::FreshChunk(GoalTypes goal) {
    // The old chunk gives its objects back first, so a spawner placed afterwards can be one that
    // has just returned to the pool.
    manager->CleanupCurrentChunk();
    Chunk* chunk = eng::GameObject::Create("Chunk_ai")->AddComponent<Chunk>();
    ChunkData data;
    data.GoalType = goal;
    chunk->Construct(&data, nullptr, 0, &catalogue);
    manager->SetCurrentChunk(chunk);
    return *chunk;
}

}  // namespace game::test
