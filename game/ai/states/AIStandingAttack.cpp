/*
 * Holds a target and turns the actor toward it on every update, without firing anything itself.
 * CanEnter and AttackStep both go through TargetInRange, which searches again and stores the
 * result in _targetDamageReceiver, so the held target can change during a fight. The update step
 * ends when the target is dead or nothing is in range, and _canExit then lets another state in.
 */
#include "game/ai/states/AIStandingAttack.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/controllers/WeaponController.h"

namespace game {

namespace {
constexpr float kNoAgentTurnRadians = 17.453293f;  // 1000 degrees per second
}

void AIStandingAttack::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_weaponDistDelta", _weaponDistDelta);
    f("_sendMoveOnRotate", _sendMoveOnRotate);
    f("_sendMoveMinAngle", _sendMoveMinAngle);
    f("_weaponController", _weaponController);
}

void AIStandingAttack::OnCreate() {
    AIStateBase::OnCreate();
    if (!_weaponController)
        _weaponController.Reset(GameObject().GetComponentInParent<WeaponController>(true));
    // The range is read once and kept for TargetInRange; only the search in EnterState asks the
    // controller again.
    if (const WeaponController* controller = _weaponController.Get())
        _shootingRange = controller->FiringRange();
}

bool AIStandingAttack::TargetInRange() {
    // With a firing range of 10 and the default delta of -1, the search reaches 9 m, so a fight
    // starts and goes on inside the weapon's real reach. The call replaces the held target even
    // when it is only used as a test.
    _targetDamageReceiver.Set(BestTarget(_shootingRange + _weaponDistDelta));
    return _targetDamageReceiver.Get() != nullptr;
}

bool AIStandingAttack::CanEnter() {
    if (!_weaponController || !ActorAlive()) return false;
    return TargetInRange();
}

void AIStandingAttack::EnterState() {
    AIStateBase::EnterState();
    _step.Dispose();
    SetMovingState(MovingStates::Idle);
    if (const WeaponController* controller = _weaponController.Get()) {
        // This search uses the full firing range, without the delta; if it finds nothing, the
        // target held since CanEnter stays.
        if (IDamageReceiver* target = BestTarget(controller->FiringRange()))
            _targetDamageReceiver.Set(target);
    }
    const eng::NavMeshAgent* agent = Agent();
    _rotationSpeed = agent ? agent->AngularSpeed() * eng::Mathf::Deg2Rad : kNoAgentTurnRadians;
    IDamageReceiver* target = _targetDamageReceiver.Get();
    if (!target) {
        // Nothing to fight after all: another state may have the actor.
        _canExit = true;
        return;
    }
    if (target->IsDead()) {
        LetGo();
        return;
    }
    _canExit = false;
    _step = eng::Scheduler::Current().EveryUpdate([this] { AttackStep(); });
}

void AIStandingAttack::AttackStep() {
    // This comes before the new search, so the death of the held target ends this fight even if
    // another target is in range; that one has to be picked up by a new entry.
    if (!_targetDamageReceiver.Alive()) {
        LetGo();
        return;
    }
    if (!TargetInRange()) {
        if (_sendMoveOnRotate) SetMovingState(MovingStates::Idle);
        // Unlike LetGo, this branch does not call ExitState; it stops the step and leaves the
        // state free to be replaced.
        _canExit = true;
        _step.Dispose();
        return;
    }
    Actor* actor = GetActor();
    if (!actor) return;
    eng::Vector3 dir = (_targetDamageReceiver.Get()->GetWorldPos() - Transform().Position()).Normalized();
    dir.y = 0;
    // Dropping the height shortens the vector, so it is normalized again: (0.6, -0.8, 0) becomes
    // (0.6, 0, 0) and then (1, 0, 0).
    dir = dir.Normalized();
    const eng::Vector3 fwd = Transform().Forward();
    // A target straight overhead or underfoot gives no level direction, so the actor keeps its
    // facing for this update.
    if (dir == eng::Vector3::Zero()) return;
    if (_sendMoveOnRotate) {
        SetMovingState(eng::Vector3::Angle(dir, fwd) >= _sendMoveMinAngle ? MovingStates::Moving
                                                                          : MovingStates::Idle);
    }
    // The speed is held in radians and turned back into degrees here: an agent's 180 degrees per
    // second is stored as about 3.14 and passed on as 180.
    TurnToward(actor->Transform(), eng::Quaternion::LookRotation(dir), _rotationSpeed * eng::Mathf::Rad2Deg,
               eng::Time::DeltaTime());
}

void AIStandingAttack::LetGo() {
    _canExit = true;
    ExitState();
}

void AIStandingAttack::ExitState() {
    if (_sendMoveOnRotate) SetMovingState(MovingStates::Idle);
    _step.Dispose();
    AIStateBase::ExitState();
}

void AIStandingAttack::StopRunning() {
    _step.Dispose();
    _canExit = true;
    // The target is dropped here but not in ExitState, so a stopped state holds no reference to
    // it.
    _targetDamageReceiver.Clear();
}

}  // namespace game
