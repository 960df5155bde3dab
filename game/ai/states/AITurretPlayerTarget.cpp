/*
 * Runs the state of a turret that follows its target with the tower. Each Step combines three
 * answers, whether the target lives in a playing session, whether it passes the target test and
 * whether a barrel has a clear line, into one sub-state, and that alone decides the attack. The
 * turning comes after and does not depend on the sub-state. OnCreate must have built _blockingMask
 * before Reachable casts its rays.
 */
#include "game/ai/states/AITurretPlayerTarget.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/rx/Scheduler.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/controllers/ManualWeaponController.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void AITurretPlayerTarget::Reflect(eng::Fields& f) {
    AITurretBase::Reflect(f);
    f("_raycastCollision", _raycastCollision);
}

void AITurretPlayerTarget::OnCreate() {
    AITurretBase::OnCreate();
    _blockingMask = eng::LayerMask::None();
    for (const std::string& name : _raycastCollision)
        _blockingMask |= eng::LayerMask::FromLayer(eng::LayerMask::NameToLayer(name));
}

bool AITurretPlayerTarget::CanEnter() {
    return _weaponController && ActorAlive() && TargetTest(false);
}

// One clear barrel is enough. Without a controller, or with only null weapons, the answer is
// false, which Step treats like a blocked line.
bool AITurretPlayerTarget::Reachable() const {
    const ManualWeaponController* controller = _weaponController.Get();
    if (!controller) return false;
    const IDamageReceiver* target = Target();
    for (const eng::Ref<WeaponBase>& weapon : controller->Weapons()) {
        const WeaponBase* w = weapon.Get();
        if (!w) continue;
        // Cover behind the player does not stop the shot: the line ends at him.
        float length = _distToTarget;
        // The shorter length counts: with _distToTarget 8 and a barrel 6.5 from the target, the
        // ray stops at 6.5.
        if (target)
            length = std::min(length, eng::Vector3::Distance(w->FirePosition(), target->GetWorldPos()));
        if (!eng::Physics::Raycast(w->FirePosition(), w->FireForward(), length, _blockingMask)) return true;
    }
    return false;
}

void AITurretPlayerTarget::EnterState() {
    StartFiring([this] { Step(); });
}

void AITurretPlayerTarget::Step() {
    const bool playing = SessionState() == GameStates::Game;
    _canExit = !(HeldTargetAlive() && playing);
    const bool in = TargetTest(false);
    const bool clear = Reachable();
    // A target in range behind cover gives Rotate and leaves _canExit false, so the turret waits
    // for a clear line. A living target out of range gives Idle, which allows the exit below.
    if (!HeldTargetAlive() || !playing || (in && !clear)) {
        _subState = SubState::Rotate;
    } else {
        _subState = in ? SubState::Firing : SubState::Idle;
    }
    SetAttacking(_subState == SubState::Firing);
    if (_subState == SubState::Idle) _canExit = true;
    const IDamageReceiver* target = Target();
    if (!target) return;
    eng::Transform& tower = Tower();
    // Level: the barrels sit at body height and fire along the tower's forward, so tilting the tower
    // toward the target's feet (or head) would send every shot into the ground (or over him).
    eng::Vector3 dir = target->GetWorldPos() - Transform().Position();
    dir.y = 0;
    dir = dir.Normalized();
    // A target straight above or below leaves no level direction to look along, so the tower keeps
    // its rotation.
    if (dir == eng::Vector3::Zero()) return;
    TurnToward(tower, eng::Quaternion::LookRotation(dir), _rotationSpeed, eng::Time::DeltaTime());
}

void AITurretPlayerTarget::ExitState() {
    _step.Dispose();
    SetAttacking(false);
    AIStateBase::ExitState();
}

}  // namespace game
