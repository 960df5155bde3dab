// A world built in code over the real assets: the pool, the navigation
// builder of the game scene, the shipped catalogue and environment, and a
// stand-in player (a kinematic body with the Player component) to walk into
// triggers. A test spawner and fake enemies stand in for the enemy spawner.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/Pool.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkData.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/LevelObjectsConfig.h"

namespace game::test {

/// Registers the engine's and the game's component types once.
void RegisterTypes();

/// Sets a session manager's configuration the way the asset reader does: through Reflect.
class SetManagerConfig final : public eng::Fields {
public:
    explicit SetManagerConfig(GameManagerConfig* config) : _config(config) {}
    void Visit(const char* name, void* field, const eng::FieldType&) override;

private:
    GameManagerConfig* _config;
};

/// A spawner whose enemies and completion the test drives; it records what it saw when started.
class TestSpawner : public LevelObjectBase, public IChunkSpawner {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Spawner; }
    const eng::ObservableList<EnemyBase*>& SpawnedEnemies() const override { return enemies; }
    const eng::ReadOnlyObservableValue<bool>& IsSpawnCompleted() const override { return completed; }
    void StartSpawn() override;

    eng::ObservableList<EnemyBase*> enemies;
    eng::ObservableValue<bool> completed{false};
    int starts = 0;
    bool navMeshUnderAtStart = false;  ///< The navigation mesh reached its position when it started.
};

/// Distinct enemy identities for the chunk's bookkeeping; never dereferenced.
EnemyBase* FakeEnemy(int index);

class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    ~WorldTest() override;

    /// The shipped catalogue and environment.
    LevelObjectsConfig* Catalogue();
    eng::GameObject* White0();
    /// A document that must read; fails the test otherwise.
    ChunkData Read(const std::string& json);
    /// A chunk object "Chunk_test" at the origin, built from data.
    Chunk* Build(const ChunkData* data, LevelObjectsConfig* catalogue, eng::GameObject* environment);
    /// A catalogue of the shipped items plus "spawner" (a TestSpawner).
    LevelObjectsConfig& CatalogueWithSpawner();
    /// A stand-in player standing at position; its enter times are recorded in playerEnters.
    eng::GameObject* MakePlayer(const eng::Vector3& position);
    void Step(int frames, float dt = 1.f / 60.f);

    eng::Engine engine;
    eng::AssetDatabase* assets = nullptr;
    Pool* pool = nullptr;
    std::vector<double> playerEnters;  ///< Real time of every trigger the stand-in player entered.

private:
    std::unique_ptr<eng::GameObject> _spawnerTemplate;
    LevelObjectsConfig _withSpawner;
    bool _withSpawnerBuilt = false;
};

}  // namespace game::test
