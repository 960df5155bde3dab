// Every living character: the player's soldier and every enemy. An actor has
// health from its stats, belongs to a fraction, can be hit, pushed, healed and
// killed, and moves with a navigation agent in one of a few moving states.
// Actors are pooled: each rent revives them at full health.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableValue.h"
#include "game/actors/MovingStates.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IDamageSource.h"
#include "game/combat/ILevelObjectBreaker.h"
#include "game/combat/IMissileStopper.h"
#include "game/combat/IPushable.h"
#include "game/core/PoolableObject.h"
#include "game/services/VibrationsManager.h"

namespace eng {
class Collider;
class NavMeshAgent;
}  // namespace eng

namespace game {

class ActorStats;
class ActorVisualControllerBase;
class WeaponController;

class Actor : public PoolableObject,
              public IDamageReceiver,
              public IDamageSource,
              public IPushable,
              public IMissileStopper,
              public ILevelObjectBreaker {
public:
    // ---- Accessors ----------------------------------------------------------------------------
    const std::string& Name() const { return _name; }
    game::ActorStats* ActorStats() const { return _actorStats.Get(); }
    eng::NavMeshAgent* NavMeshAgent() const { return _navMeshAgent.Get(); }
    ActorVisualControllerBase* VisualController() const { return _visualController.Get(); }
    /// The weapon controller on the actor, or nullptr for an unarmed one.
    game::WeaponController* GetWeaponController() const { return _actorWeaponController.Get(); }
    Fractions Fraction() const { return _fraction; }
    /// Changes sides; the combat manager's searches see the new side at once.
    void SetFraction(Fractions fraction);
    const eng::ReadOnlyObservableValue<int>& HealthPoints() const { return _healthPoints; }
    /// The health stat's value: what full health is.
    int MaxHealthPoints() const;
    const eng::ReadOnlyObservableValue<bool>& IsDeadValue() const { return _isDead; }
    const eng::ReadOnlyObservableValue<MovingStates>& MovingState() const { return _movingState; }
    const eng::EventStream<eng::Vector3>& OnHitAsObservable() const { return _onHit; }
    const eng::EventStream<int>& OnMyMissileHitAsObservable() const { return _onMyMissileHit; }
    const eng::ReadOnlyObservableValue<float>& PaintPercent() const { return _paintPercent; }
    bool RotatingToTarget() const { return _rotatingToTarget; }
    /// Displacement over the last frame while moving (zero while Idle).
    eng::Vector3 FrameOffset() const { return _frameOffset; }
    /// Metres per second: the agent's velocity (zero without one).
    eng::Vector3 CurVel() const { return GetVelocity(); }
    float AimYOffset() const { return _aimYOffset; }
    const eng::Curve& PushAnimCurve() const { return _pushAnimCurve; }
    float Mass() const { return _mass; }

    // ---- Operations ---------------------------------------------------------------------------
    void MakeDamage(int damageAmount, const eng::Vector3& damagePos, const eng::Vector3& damageDir) override;
    /// Damage at the actor's own position, coming from ahead of it.
    void MakeDamage(int damageAmount);
    /// Marks the actor dead and publishes its position; does not test whether it already was.
    void Kill();
    /// Revives a dead actor first; then health += healAmount, clamped to [0, maximum].
    void Heal(int healAmount);
    /// Stores the state and adjusts the agent; a dead actor's agent stays off.
    void SetMovingState(MovingStates movingState);
    void MyMissileHit(const eng::Vector3& pos, int damage);
    void SetPaintPercent(float percent) { _paintPercent.SetValue(percent); }
    /// Makes the visual controller rent a fresh visual.
    void SetNewVisualFromConfig();

    // ---- IDamageReceiver / IDamageSource ------------------------------------------------------
    const eng::EventStream<eng::Vector2Int>& OnHealthPointsChangeAsObservable() const override {
        return _onHealthPointsChange;
    }
    const eng::EventStream<eng::Vector3>& OnDeathAsObservable() const override { return _onDeath; }
    eng::Vector3 GetLastDamagePos() const override { return _lastDamagePos; }
    eng::Vector3 GetLastDamageDir() const override { return _lastDamageDir; }
    bool IsDead() const override { return _isDead.Value(); }
    bool CanTakeMeleeDamage() const override { return _canTakeMeleeDamage; }
    eng::Vector3 GetAimOffset() const override { return eng::Vector3::Up() * _aimYOffset; }
    eng::Vector3 GetWorldPos() const override;
    int GetTargetPriority() const override { return _targetPriority; }
    void SetTargetPriorityIncr(int priority) override { _targetPriority = priority; }
    bool CanBeTarget() const override { return true; }
    eng::Vector3 GetVelocity() const override;
    eng::Vector3 GetLookDir() const override;
    Fractions GetFraction() const override { return _fraction; }
    int64_t GetInstanceID() const override { return InstanceId(); }

    // ---- IPushable, IMissileStopper, ILevelObjectBreaker --------------------------------------
    /// Forwarded unchanged to the visual controller, which throws the ragdoll.
    void Push(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount) override;
    bool CanStopMissile() const override { return !IsDead(); }
    int LevelObjectDamageAmount() const override { return _levelObjectDamageAmount; }

    // ---- Hooks ----------------------------------------------------------------------------------
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;
    void OnBeforeRentFromPool() override;
    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Runs after the death is published; empty for a plain actor.
    virtual void OnDeath() {}
    void SetHealth(int health);

    Fractions _fraction = Fractions::Neutral;
    eng::ObservableValue<MovingStates> _movingState{MovingStates::Idle};
    bool _rotatingToTarget = false;
    eng::SubscriptionGroup _compositeDisposable;

private:
    void ApplyAliveState(bool dead);

    // Authored
    std::string _name;
    eng::Curve _pushAnimCurve = eng::Curve::Constant(0, 1, 1);
    int _levelObjectDamageAmount = 1;
    float _aimYOffset = 1;  ///< Metres above the origin that shooters aim at.
    eng::Ref<eng::Collider> _mainCollider;
    int _onHitHapticType = VibrationsManager::kNone;
    int _onDeathHapticType = 4;  ///< Light impact.
    int _targetPriority = 1;     ///< Smaller is preferred by target selection.
    float _mass = 85;            ///< Kilograms; data for the visuals.
    bool _canTakeMeleeDamage = true;
    eng::Ref<eng::NavMeshAgent> _navMeshAgent;
    eng::Ref<game::ActorStats> _actorStats;
    eng::Ref<ActorVisualControllerBase> _visualController;
    eng::Ref<game::WeaponController> _actorWeaponController;

    // Run time
    eng::ObservableValue<int> _healthPoints{1};
    eng::EventStream<eng::Vector2Int> _onHealthPointsChange;
    eng::ObservableValue<bool> _isDead{false};
    eng::EventStream<eng::Vector3> _onDeath;
    eng::EventStream<eng::Vector3> _onHit;
    eng::EventStream<int> _onMyMissileHit;
    eng::Vector3 _lastDamagePos = eng::Vector3::Zero();
    eng::Vector3 _lastDamageDir = eng::Vector3::Zero();
    eng::Vector3 _prevPosition = eng::Vector3::Zero();
    eng::Vector3 _frameOffset = eng::Vector3::Zero();
    eng::ObservableValue<float> _paintPercent{1};
    eng::SubscriptionGroup _aliveSubscription;
};

}  // namespace game
