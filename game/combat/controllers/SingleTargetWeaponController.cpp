/*
 * Runs targeting on two clocks. A scheduler tick calls Check, which writes _target and _hasTarget;
 * each frame Update turns that target into an attacking state, a possible _meleeTarget and an aim
 * point for the weapons. LateUpdate then lets FollowUp step the state down, so Update has to run
 * first within a frame. MakeMeleeDamage acts on whatever _meleeTarget Update left.
 */
#include "game/combat/controllers/SingleTargetWeaponController.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/combat/CombatManager.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IPushable.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/GameManager.h"

namespace game {

void SingleTargetWeaponController::Reflect(eng::Fields& f) {
    WeaponController::Reflect(f);
    f("_checkFreq", _checkFreq);
    f("_aimingTime", _aimingTime);
    f("_raycastCollision", _raycastCollision);
    f("_unarmedCombat", _unarmedCombat);
    f("_unarmedRange", _unarmedRange);
    f("_unarmedDamage", _unarmedDamage);
    f("_unarmedImpulse", _unarmedImpulse);
}

void SingleTargetWeaponController::OnCreate() {
    WeaponController::OnCreate();
    // Nothing to fire, nothing to search for.
    _weapons
        .ObserveCountChanged([this](int count) {
            if (count == 0) StopSearch();
        })
        .AddTo(_compositeDisposable);
}

void SingleTargetWeaponController::OnEnable() {
    StartSearch();
}

void SingleTargetWeaponController::OnDisable() {
    StopSearch();
}

void SingleTargetWeaponController::OnDestroy() {
    StopSearch();
    WeaponController::OnDestroy();
}

// Disposes the old timer first, so repeated calls from enabling, renting and adding weapons leave
// a single search running. A negative period counts as 0.
void SingleTargetWeaponController::StartSearch() {
    StopSearch();
    if (!IsActiveAndEnabled() || !HasAnyWeapon()) return;
    const Actor* actor = GetActor();
    if (actor && actor->IsIdleInPool()) return;
    _searchTimer = eng::Scheduler::Current().Every(std::max(0.0f, _checkFreq), [this] { Check(); });
}

// OnEnable starts no search for an unarmed controller, so adding the first weapon has to start it.
void SingleTargetWeaponController::OnWeaponAdded(WeaponBase& weapon) {
    StopSearch();
    WeaponController::OnWeaponAdded(weapon);
    StartSearch();
}

void SingleTargetWeaponController::ResetForReuse() {
    WeaponController::ResetForReuse();
    _target.Reset();
    _meleeTarget.Reset();
    _timeSinceLastTarget = 0;
}

// Clears the pair that Check writes together; _meleeTarget is left alone.
void SingleTargetWeaponController::DropTarget() {
    _target.Reset();
    _hasTarget = false;
}

void SingleTargetWeaponController::Check() {
    Actor* actor = GetActor();
    if (!actor || actor->IsDead()) {
        DropTarget();
        return;
    }
    GameManager* manager = GameManager::Instance();
    CombatManager* combat = manager ? manager->GetCombatManager() : CombatManager::Instance();
    if (!combat) {
        DropTarget();
        return;
    }
    IDamageReceiver* held = _target.Get();
    // With the lock on, a held target is kept while it stays valid, even if a better one appears.
    // The test takes no distance, so a target that has moved beyond _firingRange is kept too.
    if (held && manager && manager->Config().TargetLockEnabled && combat->IsValidTarget(*actor, *held))
        return;
    _target.Reset(combat->GetBestTarget(*actor, _firingRange));
    _hasTarget = static_cast<bool>(_target);
}

bool SingleTargetWeaponController::ValidGameState() const {
    const GameStates state = CurrentGameState();
    if (state == GameStates::Game) return true;
    // The cast yields null for a missing actor, so a controller without one counts as not the
    // player.
    return state == GameStates::Draw && !dynamic_cast<const Player*>(GetActor());
}

eng::Vector3 SingleTargetWeaponController::AimDirectionMelee() const {
    const IDamageReceiver* melee = _meleeTarget.Get();
    if (!melee || melee->IsDead()) return Transform().Forward();
    return (melee->GetWorldPos() - Transform().Position()).Normalized();
}

// Casts along each muzzle's forward, not toward the target, so a weapon not yet turned to it may
// be blocked by something beside it. With _firingRange 10 and the aim point 6 m away, the ray is 6
// m long and a wall at 8 m is ignored. If no weapon has a fire point, the answer is false. Reads
// _targetAimYOffset, which Update sets beforehand.
bool SingleTargetWeaponController::TargetIsReachable() const {
    const IDamageReceiver* target = _target.Get();
    bool reachable = false;
    ForEachWeapon([&](const WeaponBase& weapon) {
        if (reachable) return;
        const eng::Transform* firePoint = weapon.FirePoint();
        if (!firePoint) return;
        // A wall behind the target does not stop the shot: the line ends at the target.
        float length = _firingRange;
        if (target)
            length = std::min(length, eng::Vector3::Distance(firePoint->Position(),
                                                             target->GetWorldPos() + _targetAimYOffset));
        // Nothing can block a line no layer stops.
        if (_raycastCollision == eng::LayerMask::None() ||
            !eng::Physics::Raycast(firePoint->Position(), firePoint->Forward(), length, _raycastCollision))
            reachable = true;
    });
    return reachable;
}

// With a live target the state is chosen anew each frame: Melee, Shoot or Idle. Without one the
// method returns early and leaves the state to FollowUp, which is what gives Aiming time to run.
void SingleTargetWeaponController::Update() {
    if (!ValidGameState()) {
        DropTarget();
        return;
    }
    if (!HasAnyWeapon() || ActorIsDead()) return;
    if (const IDamageReceiver* melee = _meleeTarget.Get(); melee && melee->IsDead()) _meleeTarget.Reset();
    IDamageReceiver* target = _target.Get();
    if (!target || target->IsDead()) return;

    Actor& actor = *GetActor();
    _targetAimYOffset = target->GetAimOffset();
    _currentTargetPosition = target->GetWorldPos();
    // Set again below only when the conditions for hand-to-hand combat hold in this frame.
    _meleeTarget.Reset();
    const eng::Vector3 aimPoint = _smoothPredictPosition + _targetAimYOffset;

    const bool mayMelee = CanMeleeWhileMoves || !_actorIsMoving;
    // The comparison is strict: with _unarmedRange 1, a target 0.9 m away is in reach and one at
    // exactly 1 m is not.
    const bool inReach =
        eng::Vector3::Distance(actor.Transform().Position(), _currentTargetPosition) < _unarmedRange;
    if (mayMelee && _unarmedCombat && inReach && target->CanTakeMeleeDamage()) {
        _attackingState.SetValue(AttackingStates::Melee);
        _meleeTarget.Reset(target);
        ForEachWeapon([&](WeaponBase& weapon) { weapon.SetTargetPosition(aimPoint); });
        return;
    }

    const bool shoot = TargetIsReachable() && (!_actorIsMoving || CanAttackWhileMoves) && InShotAngle();
    _attackingState.SetValue(shoot ? AttackingStates::Shoot : AttackingStates::Idle);
    const eng::Vector3 origin = Transform().Position();
    const eng::Vector3 velocity = target->GetVelocity();
    ForEachWeapon([&](WeaponBase& weapon) {
        if (auto* melee = dynamic_cast<MeleeWeapon*>(&weapon)) melee->SetDamageReceiver(target);
        // Each weapon overwrites the prediction, so the last one visited decides it. aimPoint was
        // computed before the loop and does not include it.
        _predictTargetPosition = weapon.PredictTargetPosition(origin, _currentTargetPosition, velocity);
        weapon.SetTargetPosition(aimPoint);
    });
}

void SingleTargetWeaponController::LateUpdate() {
    WeaponController::LateUpdate();
    FollowUp();
}

void SingleTargetWeaponController::FollowUp() {
    const Actor* actor = GetActor();
    const bool seated = actor && actor->MovingState().Value() == MovingStates::Seat;
    if (!ValidGameState() || seated) {
        _attackingState.SetValue(AttackingStates::Idle);
        return;
    }
    if (!HasAnyWeapon() || ActorIsDead()) return;
    const bool walkingStopsIt = _actorIsMoving && !CanAttackWhileMoves;
    switch (_attackingState.Value()) {
        case AttackingStates::Melee: {
            _timeSinceLastTarget = 0;
            const IDamageReceiver* melee = _meleeTarget.Get();
            if (!melee || melee->IsDead() || walkingStopsIt) _attackingState.SetValue(AttackingStates::Idle);
            break;
        }
        case AttackingStates::Shoot:
            _timeSinceLastTarget = 0;
            // Shoot ends in the late pass of the frame that set it; Update sets it again next
            // frame if the target can still be shot.
            _attackingState.SetValue(walkingStopsIt ? AttackingStates::Idle : AttackingStates::Aiming);
            break;
        case AttackingStates::Aiming:
            // Counts up from the 0 set in the Shoot case: with _aimingTime 1 and frames of 0.25 s,
            // the fourth pass here reaches 1 and goes to Idle.
            _timeSinceLastTarget += eng::Time::DeltaTime();
            if (_timeSinceLastTarget >= _aimingTime || walkingStopsIt) {
                _timeSinceLastTarget = 0;
                _attackingState.SetValue(AttackingStates::Idle);
            }
            break;
        case AttackingStates::Idle:
            break;
    }
}

void SingleTargetWeaponController::MakeMeleeDamage() {
    IDamageReceiver* target = _meleeTarget.Get();
    const Actor* actor = GetActor();
    if (!target || target->IsDead() || !actor) return;
    const eng::Vector3 position = target->GetWorldPos();
    const eng::Vector3 dir = (position - actor->Transform().Position()).Normalized();
    target->MakeDamage(_unarmedDamage, position, dir);
    // Only a killing blow pushes, and an impulse of (0, 0) turns pushing off; (2, 5) gives a force
    // between 2 and 5.
    if (target->IsDead() && _unarmedImpulse != eng::Vector2::Zero()) {
        if (auto* pushable = dynamic_cast<IPushable*>(target))
            pushable->Push(position, dir, eng::Random::Range(_unarmedImpulse.x, _unarmedImpulse.y));
    }
    OnMeleeBlowLanded();
}

}  // namespace game
