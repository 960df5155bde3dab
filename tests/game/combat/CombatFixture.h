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
#include "tests/support/CombatStandIns.h"

namespace game::test {

/// A point of interest whose trigger the test fires.
class FixturePoi : public LevelObjectBase, public IPointOfInterest {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
    const eng::EventStream<IPointOfInterest*>& OnTriggerAsObservable() const override { return triggered; }
    eng::Vector3 GetWorldPos() const override;
    void Fire() { triggered.Publish(this); }

    eng::EventStream<IPointOfInterest*> triggered;
};

class CombatTest : public ::testing::Test {
protected:
    CombatTest() = default;
    /// A windowed engine for screenshot tests: CombatTest({false, 1}).
    explicit CombatTest(const eng::Engine::Options& options) : engine(options) {}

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
    /// The soldier with the player's weapon controller (range in metres, search period in
    /// seconds) and the shipped rifle in his hands.
    nlohmann::json ArmedSoldierDescription(float firingRange, float checkFreq) const;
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
