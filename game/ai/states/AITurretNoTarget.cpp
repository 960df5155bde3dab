/*
 * Runs the state of a turret that never aims. EnterState hands Step to StartFiring; a step goes on
 * while the held target lives, the session is in Game and the target test passes. The first step
 * that finds one of these gone goes Idle, stops the attack, allows the exit and disposes of _step.
 */
#include "game/ai/states/AITurretNoTarget.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"

namespace game {

void AITurretNoTarget::Reflect(eng::Fields& f) {
    AITurretBase::Reflect(f);
    f("_turretType", _turretType);
    f("_ignoreDistToTarget", _ignoreDistToTarget);
}

bool AITurretNoTarget::CanEnter() {
    return _weaponController && ActorAlive() && TargetTest(_ignoreDistToTarget);
}

void AITurretNoTarget::EnterState() {
    StartFiring([this] { Step(); });
}

void AITurretNoTarget::Step() {
    if (HeldTargetAlive() && SessionState() == GameStates::Game && TargetTest(_ignoreDistToTarget)) {
        _subState = SubState::Firing;
        if (_turretType == TurretType::RotatingAround) {
            SetAttacking(true);
            eng::Transform& tower = Tower();
            // The turn is speed times frame time, so a speed of 90 over 0.02 s adds 1.8 whatever
            // the frame rate.
            tower.SetRotation(
                eng::Quaternion::AngleAxis(_rotationSpeed * eng::Time::DeltaTime(), tower.Up()) *
                tower.Rotation());
        }
        return;
    }
    _subState = SubState::Idle;
    SetAttacking(false);
    _canExit = true;
    _step.Dispose();
}

void AITurretNoTarget::ExitState() {
    _step.Dispose();
    AIStateBase::ExitState();
    SetAttacking(false);
}

}  // namespace game
