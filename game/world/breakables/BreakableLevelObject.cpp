/*
 * Runs a prop's health from full to broken and back. MakeDamage and Collide lower the health,
 * Break performs the lethal step, and OnBeforeRentFromPool refills it. The two observable values
 * carry the consequences: subscriptions made in OnCreate switch the collider and obstacle and
 * publish health changes, so code that changes state only sets a value.
 */
#include "game/world/breakables/BreakableLevelObject.h"

#include <algorithm>

#include "engine/core/Failure.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Trace.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/actors/Actor.h"
#include "game/actors/Stats.h"
#include "game/combat/ILevelObjectBreaker.h"
#include "game/services/VibrationsManager.h"
#include "game/world/ColliderLookup.h"

namespace game {

void BreakableLevelObject::Reflect(eng::Fields& f) {
    f("_canStopMissile", _canStopMissile);
    f("_canBreakByCollision", _canBreakByCollision);
    f("_aimYOffset", _aimYOffset);
    f("_onBreakHapticType", _onBreakHapticType);
    f("_targetPriority", _targetPriority);
    f("canTakeMeleeDamage", canTakeMeleeDamage);
    f("_canBeTarget", _canBeTarget);
    f("_fraction", _fraction);
}

int BreakableLevelObject::MaxHealthPoints() const {
    const Stats* stats = _stats.Get();
    const int max = stats ? stats->HealthPoints().GetValue() : 0;
    if (max > 0) return max;
    // The flag limits the warning to one per object, although this runs on every damage and health
    // change.
    if (!_maxHealthReported) {
        _maxHealthReported = true;
        eng::Warn(GameObject().Name(), stats ? "the health stat is 0 or less" : "no Stats on the object",
                  "its maximum health counts as 1");
    }
    return 1;
}

eng::Vector3 BreakableLevelObject::GetWorldPos() const {
    return Transform().Position();
}

void BreakableLevelObject::OnCreate() {
    _stats.Reset(GameObject().GetComponent<Stats>());
    _collider.Reset(GameObject().GetComponent<eng::Collider>());
    _navMeshObstacle.Reset(GameObject().GetComponent<eng::NavMeshObstacle>());
    // The stats reference must be set by now, or the maximum would read as 1.
    _healthPointsLeft.SetValue(MaxHealthPoints());
    LevelObjectBase::OnCreate();
    _isBroken
        .Subscribe([this](const bool& broken) {
            if (broken) VibrationsManager::TriggerOnScene(_onBreakHapticType);
            // Runs in both directions: clearing the broken flag turns collider and obstacle back
            // on.
            if (eng::Collider* collider = _collider.Get()) collider->SetEnabled(!broken);
            if (eng::NavMeshObstacle* obstacle = _navMeshObstacle.Get()) obstacle->SetEnabled(!broken);
        })
        .AddTo(_compositeDisposable);
    _healthPointsLeft
        .Subscribe([this](const int& health) {
            _onHealthPointsChange.Publish({health, MaxHealthPoints()});
        })
        .AddTo(_compositeDisposable);
}

void BreakableLevelObject::OnDestroy() {
    _compositeDisposable.Clear();
    LevelObjectBase::OnDestroy();
}

void BreakableLevelObject::OnBeforeRentFromPool() {
    LevelObjectBase::OnBeforeRentFromPool();
    _targetPriorityIncrCounter = 0;
    // Health is refilled before the flag clears, so whoever reacts to the prop being whole again
    // reads full health.
    _healthPointsLeft.SetValue(MaxHealthPoints());
    _isBroken.SetValue(false);
}

void BreakableLevelObject::MakeDamage(int damageAmount, const eng::Vector3&, const eng::Vector3&) {
    if (_isBroken.Value()) return;
    const int max = MaxHealthPoints();
    // With 30 health left, 50 damage gives -20, clamped to 0, and the prop breaks.
    _healthPointsLeft.SetValue(std::clamp(_healthPointsLeft.Value() - damageAmount, 0, max));
    if (_healthPointsLeft.Value() == 0) Break();
}

void BreakableLevelObject::Break() {
    if (_isBroken.Value()) return;
    // Subclasses can call Break with health left, so it is zeroed here too.
    _healthPointsLeft.SetValue(0);
    // Set before death is published, so damage dealt by a death listener is ignored.
    _isBroken.SetValue(true);
    eng::Trace::Record("death", {{"name", GameObject().Name()}, {"fraction", FractionName(_fraction)}});
    _onDeathAsObservable.Publish(GetWorldPos());
}

void BreakableLevelObject::Push(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount) {
    _onPushAsObservable.Publish(PushParams(pushPos, pushDir, forceAmount));
}

void BreakableLevelObject::Collide(eng::Collider& other) {
    if (!_canBreakByCollision || _isBroken.Value()) return;
    const ILevelObjectBreaker* breaker = FindOnCollider<ILevelObjectBreaker>(other);
    if (!breaker) return;
    MakeDamage(breaker->LevelObjectDamageAmount(), eng::Vector3::Zero(), eng::Vector3::Zero());
    // Sent after the damage, so a collision that breaks the prop already finds it broken when its
    // parts decide whether to fly.
    if (const Actor* actor = FindOnCollider<Actor>(other))
        _onPushAsObservable.Publish(PushParams(GetWorldPos(), actor->GetLookDir(), 1));
}

}  // namespace game
