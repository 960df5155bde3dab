/*
 * Steps through a looping list of timed phases while the state is current. EnterState calls
 * RunPhase, which sets the weapon controller's attacking state and schedules the step to the next
 * phase; LateUpdate reads the same index to decide whether the body turns. ExitState stops the
 * timer but keeps the index, so the next entry restarts the phase it was cut off in, while
 * StopRunning also rewinds the list to its first phase.
 */
#include "game/ai/states/AIBossCannonState.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"
#include "game/combat/controllers/ManualWeaponController.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

namespace {
constexpr float kNoAgentTurnRate = 1000;  // degrees per second
}

void AIBossCannonState::StateConfig::Reflect(eng::Fields& f) {
    f("SubState", SubState);
    f("Duration", Duration);
}

void AIBossCannonState::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_weaponController", _weaponController);
    f("_subStates", _subStates);
}

void AIBossCannonState::OnCreate() {
    AIStateBase::OnCreate();
    // A controller already set by the reflected data is kept; the search below only fills an empty
    // reference.
    if (!_weaponController) {
        if (Actor* actor = GetActor())
            _weaponController.Reset(actor->GameObject().GetComponentInChildren<ManualWeaponController>(true));
    }
}

AIBossCannonState::SubStates AIBossCannonState::CurrentPhase() const {
    if (_subStates.empty()) return SubStates::Idle;
    return _subStates[static_cast<size_t>(_curSubStateIndex) % _subStates.size()].SubState;
}

void AIBossCannonState::SetAttacking(bool shoot) const {
    if (ManualWeaponController* controller = _weaponController.Get())
        controller->SetAttackingState(shoot ? AttackingStates::Shoot : AttackingStates::Idle);
}

void AIBossCannonState::EnterState() {
    AIStateBase::EnterState();
    _phaseTimer.Dispose();
    _canExit = false;
    RunPhase();
}

void AIBossCannonState::RunPhase() {
    _phaseTimer.Dispose();
    if (_subStates.empty()) {
        // No script: the cannon stands idle for as long as it is current.
        SetAttacking(false);
        return;
    }
    // The index outlives an exit, so it is wrapped before it is used as a subscript: an index of 4
    // with three phases becomes 1.
    _curSubStateIndex %= static_cast<int>(_subStates.size());
    const StateConfig& phase = _subStates[static_cast<size_t>(_curSubStateIndex)];
    // The session state is read once, as the phase starts, so the choice between Shoot and Idle
    // holds for the whole phase.
    SetAttacking(phase.SubState == SubStates::Firing && SessionState() == GameStates::Game);
    _phaseTimer = eng::Scheduler::Current().After(phase.Duration, [this] {
        // With three phases the index runs 0, 1, 2, then (2 + 1) % 3 = 0 again.
        _curSubStateIndex = (_curSubStateIndex + 1) % static_cast<int>(_subStates.size());
        RunPhase();
    });
}

void AIBossCannonState::AimWeaponsAhead() const {
    const ManualWeaponController* controller = _weaponController.Get();
    const Actor* actor = GetActor();
    if (!controller || !actor) return;
    eng::Vector3 ahead = actor->Transform().Forward();
    // Height is dropped before normalizing, so the full range is measured level: a forward of
    // (0.6, -0.8, 0) becomes (1, 0, 0), and a range of 20 puts the target 20 m out from the fire
    // position.
    ahead.y = 0;
    ahead = ahead.Normalized();
    for (const eng::Ref<WeaponBase>& weapon : controller->Weapons()) {
        if (WeaponBase* w = weapon.Get()) w->SetTargetPosition(w->FirePosition() + ahead * w->FiringRange());
    }
}

void AIBossCannonState::LateUpdate() {
    if (!_isActive || SessionState() != GameStates::Game || !ActorAlive()) return;
    // Nobody else aims a manual controller's weapons: the shells go where the boss last aimed.
    AimWeaponsAhead();
    // Turning stops outside Aiming, so this state does not track the player while it fires.
    if (CurrentPhase() != SubStates::Aiming) return;
    const Player* player = CurrentPlayer();
    if (!player) return;
    // Flat: the whole body turns, it does not lean toward the player's feet.
    eng::Vector3 dir = player->Transform().Position() - Transform().Position();
    dir.y = 0;
    dir = dir.Normalized();
    // A player straight above or below leaves no level direction to look along, so the boss keeps
    // its facing.
    if (dir == eng::Vector3::Zero()) return;
    const eng::NavMeshAgent* agent = Agent();
    const float speed = agent ? agent->AngularSpeed() : kNoAgentTurnRate;
    TurnToward(GetActor()->Transform(), eng::Quaternion::LookRotation(dir), speed, eng::Time::DeltaTime());
}

void AIBossCannonState::ExitState() {
    // A timer left pending would call RunPhase after the exit and could set the controller
    // shooting again.
    _phaseTimer.Dispose();
    SetAttacking(false);
    AIStateBase::ExitState();
}

void AIBossCannonState::StopRunning() {
    _phaseTimer.Dispose();
    _curSubStateIndex = 0;
    SetAttacking(false);
}

}  // namespace game
