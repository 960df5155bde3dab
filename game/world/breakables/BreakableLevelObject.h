// A prop with health: crates, barrels, fences, loot chests. It loses health to
// damage, breaks at zero (collider and navigation obstacle off, break haptic,
// death published once), and hands every push on to its look, where loose
// parts fly off. Breaking lasts until the prop goes back to its pool.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2Int.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IMissileStopper.h"
#include "game/combat/IPushable.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/breakables/PushParams.h"

namespace eng {
class Collider;
class NavMeshObstacle;
}  // namespace eng

namespace game {

class Stats;

class BreakableLevelObject : public LevelObjectBase,
                             public IDamageReceiver,
                             public IPushable,
                             public IMissileStopper {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }

    const eng::ReadOnlyObservableValue<int>& HealthPointsLeft() const { return _healthPointsLeft; }
    const eng::ReadOnlyObservableValue<bool>& IsBroken() const { return _isBroken; }
    const eng::EventStream<PushParams>& OnPushAsObservable() const { return _onPushAsObservable; }
    /// The health stat's value; 1 when the stats are missing or give no health (logged once).
    int MaxHealthPoints() const;

    // ---- IDamageReceiver ----------------------------------------------------------------------
    const eng::EventStream<eng::Vector2Int>& OnHealthPointsChangeAsObservable() const override {
        return _onHealthPointsChange;
    }
    const eng::EventStream<eng::Vector3>& OnDeathAsObservable() const override {
        return _onDeathAsObservable;
    }
    eng::Vector3 GetLastDamagePos() const override { return eng::Vector3::Zero(); }
    eng::Vector3 GetLastDamageDir() const override { return eng::Vector3::Zero(); }
    /// Ignored while broken, so a broken prop never dies twice.
    void MakeDamage(int damageAmount, const eng::Vector3& damagePos, const eng::Vector3& damageDir) override;
    bool IsDead() const override { return _isBroken.Value(); }
    bool CanTakeMeleeDamage() const override { return canTakeMeleeDamage; }
    eng::Vector3 GetAimOffset() const override { return eng::Vector3::Up() * _aimYOffset; }
    eng::Vector3 GetWorldPos() const override;
    int GetTargetPriority() const override { return _targetPriority - _targetPriorityIncrCounter; }
    void SetTargetPriorityIncr(int priority) override { _targetPriorityIncrCounter = priority; }
    bool CanBeTarget() const override { return _canBeTarget; }
    eng::Vector3 GetVelocity() const override { return eng::Vector3::Zero(); }
    eng::Vector3 GetLookDir() const override { return eng::Vector3::Zero(); }
    Fractions GetFraction() const override { return _fraction; }
    int64_t GetInstanceID() const override { return InstanceId(); }

    // ---- IPushable, IMissileStopper -----------------------------------------------------------
    /// Publishes the push for the look; nothing else.
    void Push(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount) override;
    bool CanStopMissile() const override { return _canStopMissile; }

    /// A collider entered the trigger: breakers hurt a prop that breaks by collision.
    virtual void Collide(eng::Collider& other);

    void OnTriggerEnter(eng::Collider& other) override { Collide(other); }
    void OnCreate() override;
    void OnDestroy() override;
    void OnBeforeRentFromPool() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// The lethal step: health 0, broken, death published. Nothing while already broken.
    void Break();

    bool _canBeTarget = false;
    eng::SubscriptionGroup _compositeDisposable;

private:
    // Authored
    bool _canStopMissile = false;
    bool _canBreakByCollision = false;
    float _aimYOffset = 0.75f;  ///< Metres above the pivot that shooters aim at.
    int _onBreakHapticType = -1;
    int _targetPriority = 2;  ///< Smaller is preferred by target selection.
    bool canTakeMeleeDamage = true;
    Fractions _fraction = Fractions::Neutral;
    eng::Ref<Stats> _stats;
    eng::Ref<eng::Collider> _collider;
    eng::Ref<eng::NavMeshObstacle> _navMeshObstacle;

    // Run time
    eng::ObservableValue<int> _healthPointsLeft{1};
    eng::ObservableValue<bool> _isBroken{false};
    int _targetPriorityIncrCounter = 0;
    eng::EventStream<eng::Vector2Int> _onHealthPointsChange;
    eng::EventStream<eng::Vector3> _onDeathAsObservable;
    eng::EventStream<PushParams> _onPushAsObservable;
    mutable bool _maxHealthReported = false;
};

}  // namespace game
