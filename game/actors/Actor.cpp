/*
 * Runs an actor's life from creation through damage, death and pooled reuse. Damage and healing go
 * through SetHealth, which clamps, while death is a separate flag that Kill raises and Heal or a
 * new rent lowers. Subscriptions made in OnCreate and OnStart carry changes of health, speed and
 * the dead flag on to the health stream, the navigation agent and the main collider. Update
 * measures the displacement of each frame, which GetLookDir uses as the facing direction.
 */
#include "game/actors/Actor.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Trace.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/actors/ActorStats.h"
#include "game/actors/visual/ActorVisualControllerBase.h"
#include "game/combat/CombatManager.h"
#include "game/combat/controllers/WeaponController.h"

namespace game {

// The field is written before the combat manager is told, so whatever it reads back is the new
// side. Without a manager only the field changes.
void Actor::SetFraction(Fractions fraction) {
    if (fraction == _fraction) return;
    _fraction = fraction;
    if (CombatManager* combat = CombatManager::Instance()) combat->SidesChanged();
}

// An actor without stats has a maximum of 1, so one point of damage kills it.
int Actor::MaxHealthPoints() const {
    const game::ActorStats* stats = _actorStats.Get();
    return stats ? stats->HealthPoints().GetValue() : 1;
}

eng::Vector3 Actor::GetWorldPos() const {
    return Transform().Position();
}

eng::Vector3 Actor::GetVelocity() const {
    const eng::NavMeshAgent* agent = _navMeshAgent.Get();
    return agent ? agent->Velocity() : eng::Vector3::Zero();
}

// Faces the way the actor moved last frame; with no displacement, as when Idle, it falls back to
// the transform's forward.
eng::Vector3 Actor::GetLookDir() const {
    const eng::Vector3 offset = _frameOffset.Normalized();
    return offset.SqrMagnitude() > 0 ? offset : Transform().Forward();
}

// With a maximum of 100, 130 becomes 100 and -20 becomes 0. The inner max keeps the upper bound
// from dropping below 0, which std::clamp does not allow. Reaching 0 here does not kill;
// MakeDamage makes that decision.
void Actor::SetHealth(int health) {
    _healthPoints.SetValue(std::clamp(health, 0, std::max(0, MaxHealthPoints())));
}

void Actor::MakeDamage(int damageAmount, const eng::Vector3& damagePos, const eng::Vector3& damageDir) {
    if (IsDead()) return;
    // Stored before health changes, so death handlers that ask for the last hit get this one.
    _lastDamagePos = damagePos;
    _lastDamageDir = damageDir;
    SetHealth(_healthPoints.Value() - damageAmount);
    // Health 30 with damage 50 is clamped to 0 and kills. A killing hit skips the hit haptic,
    // because the death subscription made in OnCreate plays its own.
    if (_healthPoints.Value() <= 0) {
        Kill();
    } else {
        VibrationsManager::TriggerOnScene(_onHitHapticType);
    }
    _onHit.Publish(damagePos);
}

void Actor::MakeDamage(int damageAmount) {
    MakeDamage(damageAmount, Transform().Position(), -Transform().Forward());
}

void Actor::Kill() {
    eng::Trace::Record("death", {{"name", _name}, {"fraction", FractionName(_fraction)}});
    // The flag goes up before the death is published, so its subscribers already see IsDead() as
    // true. Health is left alone: a direct call can leave it above 0.
    _isDead.SetValue(true);
    _onDeath.Publish(Transform().Position());
    OnDeath();
}

void Actor::Heal(int healAmount) {
    if (IsDead()) _isDead.SetValue(false);
    SetHealth(_healthPoints.Value() + healAmount);
}

// The state is stored even when there is no agent to adjust.
void Actor::SetMovingState(MovingStates movingState) {
    _movingState.SetValue(movingState);
    eng::NavMeshAgent* agent = _navMeshAgent.Get();
    if (!agent) return;
    switch (movingState) {
        case MovingStates::Idle:
            // A dead actor's agent stays off: standing it up again would let the corpse steer.
            if (!IsDead()) agent->SetEnabled(true);
            // Drops the old path and speed, so an actor that stops does not carry on towards its
            // last destination.
            agent->ResetPath();
            agent->SetVelocity(eng::Vector3::Zero());
            break;
        case MovingStates::Moving:
            if (!IsDead()) agent->SetEnabled(true);
            break;
        // Something other than navigation places the actor in these states; the agent comes back
        // on with the next Idle or Moving.
        case MovingStates::Transporting:
        case MovingStates::RopeFlight:
        case MovingStates::Seat:
            agent->SetEnabled(false);
            break;
        // Keeps the agent as the previous state left it: on after Moving, off after Seat.
        case MovingStates::Charge:
            break;
    }
}

void Actor::MyMissileHit(const eng::Vector3& pos, int damage) {
    // Every round that lands passes here: its fields are built only while a trace is written.
    if (eng::Trace::IsOpen())
        eng::Trace::Record("hit", {{"shooter", _name}, {"damage", damage}, {"pos", {pos.x, pos.y, pos.z}}});
    _onMyMissileHit.Publish(damage);
}

void Actor::Push(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount) {
    if (ActorVisualControllerBase* controller = _visualController.Get())
        controller->Push(pushPos, pushDir, forceAmount);
}

void Actor::SetNewVisualFromConfig() {
    if (ActorVisualControllerBase* controller = _visualController.Get()) controller->CreateVisualFromPool();
}

// Agent and collider switch together, and either may be absent. Driven by the _isDead subscription
// from OnStart.
void Actor::ApplyAliveState(bool dead) {
    if (eng::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetEnabled(!dead);
    if (eng::Collider* collider = _mainCollider.Get()) collider->SetEnabled(!dead);
}

void Actor::OnCreate() {
    // Authored references win; only empty ones are filled from this object. Stats must be resolved
    // before SetHealth below, or the maximum would read as 1.
    if (!_actorStats) _actorStats.Reset(GameObject().GetComponent<game::ActorStats>());
    if (!_navMeshAgent) _navMeshAgent.Reset(GameObject().GetComponent<eng::NavMeshAgent>());
    if (!_visualController) _visualController.Reset(GameObject().GetComponent<ActorVisualControllerBase>());
    if (!_actorWeaponController)
        _actorWeaponController.Reset(GameObject().GetComponent<game::WeaponController>());
    _prevPosition = Transform().Position();
    SetHealth(MaxHealthPoints());

    _healthPoints
        .Subscribe([this](const int& health) {
            // Pairs the new health with the current maximum, for example (40, 100).
            _onHealthPointsChange.Publish(eng::Vector2Int(health, MaxHealthPoints()));
        })
        .AddTo(_compositeDisposable);
    if (game::ActorStats* stats = _actorStats.Get()) {
        stats->MovementSpeed()
            .ResultValue()
            .Subscribe([this](const float& speed) {
                if (eng::NavMeshAgent* agent = _navMeshAgent.Get()) agent->SetSpeed(speed);
            })
            .AddTo(_compositeDisposable);
    }
    // Hangs on the death stream, so a direct Kill() plays the haptic too.
    _onDeath.Subscribe([this](const eng::Vector3&) { VibrationsManager::TriggerOnScene(_onDeathHapticType); })
        .AddTo(_compositeDisposable);
}

void Actor::OnStart() {
    // Cleared first, so a repeated start leaves one subscription and not two.
    _aliveSubscription.Clear();
    _isDead.Subscribe([this](const bool& dead) { ApplyAliveState(dead); }).AddTo(_aliveSubscription);
}

void Actor::Update() {
    if (_movingState.Value() == MovingStates::Idle) {
        _frameOffset = eng::Vector3::Zero();
        return;
    }
    const eng::Vector3 position = Transform().Position();
    _frameOffset = position - _prevPosition;
    _prevPosition = position;
}

void Actor::OnDestroy() {
    // The callbacks capture this, so both groups must be dropped before the actor goes away.
    _aliveSubscription.Clear();
    _compositeDisposable.Clear();
}

void Actor::OnBeforeRentFromPool() {
    // Lowering the flag is what lets the _isDead subscription turn agent and collider back on.
    _isDead.SetValue(false);
    SetHealth(MaxHealthPoints());
    PoolableObject::OnBeforeRentFromPool();
}

void Actor::OnAfterRentFromPool() {
    SetNewVisualFromConfig();
    PoolableObject::OnAfterRentFromPool();
}

void Actor::OnReturnToPool() {
    // Gives back the visual that OnAfterRentFromPool obtained, before the base class finishes the
    // return.
    if (ActorVisualControllerBase* controller = _visualController.Get()) controller->ReturnVisualToPool();
    PoolableObject::OnReturnToPool();
}

// Keys are independent of member names: "_weaponController" fills _actorWeaponController, so
// renaming a member must leave its key unchanged.
void Actor::Reflect(eng::Fields& f) {
    f("_name", _name);
    f("_pushAnimCurve", _pushAnimCurve);
    f("_levelObjectDamageAmount", _levelObjectDamageAmount);
    f("_aimYOffset", _aimYOffset);
    f("_mainCollider", _mainCollider);
    f("_onHithHapticType", _onHitHapticType);
    f("_onDeathHapticType", _onDeathHapticType);
    f("_targetPriority", _targetPriority);
    f("_mass", _mass);
    f("canTakeMeleeDamage", _canTakeMeleeDamage);
    f("_navMeshAgent", _navMeshAgent);
    f("_actorStats", _actorStats);
    f("_visualController", _visualController);
    f("_weaponController", _actorWeaponController);
    f("_fraction", _fraction);
}

}  // namespace game
