// A small fighting ground built in code: the session with its persistent model
// (stored settings in a scratch file), the pool, the combat and targets
// managers, the soldier from a tiny template, and the current chunk. Tests add
// spawners with real enemies, crates, walls and points of interest to it and
// play the session's states directly.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "game/ai/EnemyBase.h"
#include "game/combat/CombatManager.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IDamageSource.h"
#include "game/combat/IPointOfInterest.h"
#include "game/combat/targets/TargetsManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/Pool.h"
#include "game/world/Chunk.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectBase.h"

namespace game::test {

/// A spawner whose enemies the test puts in play and removes.
class FixtureSpawner : public LevelObjectBase, public IChunkSpawner {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Spawner; }
    const eng::ObservableList<EnemyBase*>& SpawnedEnemies() const override { return enemies; }
    const eng::ReadOnlyObservableValue<bool>& IsSpawnCompleted() const override { return completed; }
    void StartSpawn() override {}

    eng::ObservableList<EnemyBase*> enemies;
    eng::ObservableValue<bool> completed{false};
};

/// A breakable stand-in: a neutral box with health that dies at 0, on the default layer.
class FixtureCrate : public LevelObjectBase, public IDamageReceiver {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
    const eng::EventStream<eng::Vector2Int>& OnHealthPointsChangeAsObservable() const override {
        return healthChanged;
    }
    const eng::EventStream<eng::Vector3>& OnDeathAsObservable() const override { return died; }
    eng::Vector3 GetLastDamagePos() const override { return eng::Vector3::Zero(); }
    eng::Vector3 GetLastDamageDir() const override { return eng::Vector3::Zero(); }
    void MakeDamage(int damageAmount, const eng::Vector3&, const eng::Vector3&) override;
    bool IsDead() const override { return health <= 0; }
    bool CanTakeMeleeDamage() const override { return true; }
    eng::Vector3 GetAimOffset() const override { return eng::Vector3::Up() * 0.75f; }
    eng::Vector3 GetWorldPos() const override;
    int GetTargetPriority() const override { return priority; }
    void SetTargetPriorityIncr(int value) override { priority -= value; }
    bool CanBeTarget() const override { return canBeTarget; }
    eng::Vector3 GetVelocity() const override { return eng::Vector3::Zero(); }
    eng::Vector3 GetLookDir() const override { return eng::Vector3::Zero(); }
    Fractions GetFraction() const override { return Fractions::Neutral; }
    int64_t GetInstanceID() const override { return InstanceId(); }
    void OnBeforeRentFromPool() override;

    int health = 3;
    int maxHealth = 3;
    int priority = 2;
    bool canBeTarget = true;
    int damageTaken = 0;
    eng::EventStream<eng::Vector2Int> healthChanged;
    eng::EventStream<eng::Vector3> died;
};

/// A point of interest whose trigger the test fires.
class FixturePoi : public LevelObjectBase, public IPointOfInterest {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
    const eng::EventStream<IPointOfInterest*>& OnTriggerAsObservable() const override { return triggered; }
    eng::Vector3 GetWorldPos() const override;
    void Fire() { triggered.Publish(this); }

    eng::EventStream<IPointOfInterest*> triggered;
};

/// A damage source the test places and turns at will (an explosion, a missile).
struct FixtureSource : IDamageSource {
    Fractions fraction = Fractions::Light;
    eng::Vector3 position = eng::Vector3::Zero();
    eng::Vector3 look = eng::Vector3::Forward();
    int64_t id = -1;
    Fractions GetFraction() const override { return fraction; }
    eng::Vector3 GetWorldPos() const override { return position; }
    eng::Vector3 GetLookDir() const override { return look; }
    int64_t GetInstanceID() const override { return id; }
};

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The session's current chunk (the empty one the menu built, or one made current by NewChunk).
    Chunk& CurrentChunk();
    /// A new empty chunk, made current; the old one is cleaned up and destroyed unless keepOld.
    Chunk& NewChunk(bool keepOld = false);
    /// Registers a spawner in the current chunk.
    FixtureSpawner& AddSpawner();
    /// An enemy (health, priority) standing at pos, put in play by spawner. Its death removes it
    /// from the spawner's list, as a spawner does.
    EnemyBase& AddEnemy(FixtureSpawner& spawner, const eng::Vector3& pos, int health = 10, int priority = 1);
    /// A crate registered in the current chunk.
    FixtureCrate& AddCrate(const eng::Vector3& pos, int priority = 2, bool canBeTarget = true);
    FixturePoi& AddPoi(const eng::Vector3& pos, const std::string& name = "Barrel");
    /// A static box on the "Obstacle" layer.
    eng::GameObject& AddWall(const eng::Vector3& center, const eng::Vector3& size);
    /// The soldier, moved to pos facing along look.
    Player& SoldierAt(const eng::Vector3& pos, const eng::Vector3& look = eng::Vector3::Forward());
    void EnterGame() { manager->SetGameState(GameStates::Game); }
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    /// The single answer of the best-target search.
    IDamageReceiver* Best(const IDamageSource& source, float range);

    /// The soldier's template description; tests may extend it before SetUp builds the session.
    virtual nlohmann::json SoldierDescription() const;
    static nlohmann::json EnemyDescription(int health, int priority);

    /// Ended with the test, before the scene goes.
    eng::SubscriptionGroup& Subscriptions() { return _subscriptions; }

    eng::Engine engine;
    eng::AssetDatabase* assets = nullptr;
    GameManagerConfig config;
    GameManager* manager = nullptr;
    CombatManager* combat = nullptr;
    TargetsManager* targets = nullptr;
    Pool* pool = nullptr;

private:
    std::filesystem::path _prefsPath;
    std::unique_ptr<eng::GameObject> _soldierTemplate;
    eng::SubscriptionGroup _subscriptions;
};

}  // namespace game::test
