// Stand-ins for what the enemy and breakable issues will bring, shared by the
// combat tests and benchmarks: a spawner whose enemies the caller puts in play,
// a neutral crate with health on the default layer, and a damage source placed
// by hand.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IDamageSource.h"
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
    void MakeDamage(int damageAmount, const eng::Vector3&, const eng::Vector3&) override {
        if (IsDead()) return;
        damageTaken += damageAmount;
        health = std::clamp(health - damageAmount, 0, maxHealth);
        healthChanged.Publish(eng::Vector2Int(health, maxHealth));
        if (health == 0) died.Publish(GetWorldPos());
    }
    bool IsDead() const override { return health <= 0; }
    bool CanTakeMeleeDamage() const override { return true; }
    eng::Vector3 GetAimOffset() const override { return eng::Vector3::Up() * 0.75f; }
    eng::Vector3 GetWorldPos() const override { return Transform().Position(); }
    int GetTargetPriority() const override { return priority; }
    void SetTargetPriorityIncr(int value) override { priority -= value; }
    bool CanBeTarget() const override { return canBeTarget; }
    eng::Vector3 GetVelocity() const override { return eng::Vector3::Zero(); }
    eng::Vector3 GetLookDir() const override { return eng::Vector3::Zero(); }
    Fractions GetFraction() const override { return Fractions::Neutral; }
    int64_t GetInstanceID() const override { return InstanceId(); }
    void OnBeforeRentFromPool() override {
        health = maxHealth;
        damageTaken = 0;
        LevelObjectBase::OnBeforeRentFromPool();
    }

    int health = 3;
    int maxHealth = 3;
    int priority = 2;
    bool canBeTarget = true;
    int damageTaken = 0;
    eng::EventStream<eng::Vector2Int> healthChanged;
    eng::EventStream<eng::Vector3> died;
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

}  // namespace game::test
