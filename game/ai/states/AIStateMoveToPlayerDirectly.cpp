/*
 * Leaves the path to the agent and only refreshes its destination. UpdateTarget sends the agent to
 * the player's current position and starts Check, which watches each frame for arrival; a timer
 * repeats UpdateTarget.
 */
#include "game/ai/states/AIStateMoveToPlayerDirectly.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"

namespace game {

void AIStateMoveToPlayerDirectly::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_updatePositionPeriod", _updatePositionPeriod);
    f("_distanceCheckTreshold", _distanceCheckTreshold);
}

eng::Vector3 AIStateMoveToPlayerDirectly::PlayerPosition() const {
    const Player* player = CurrentPlayer();
    // Without a player the target is its own position, which Check treats as already reached.
    return player ? player->Transform().Position() : Transform().Position();
}

void AIStateMoveToPlayerDirectly::EnterState() {
    AIStateBase::EnterState();
    _targetPosition = PlayerPosition();
    SetMovingState(MovingStates::Moving);
    // This has to come before the timer is created below, since it disposes _period too.
    StopRunning();
    UpdateTarget();
    if (_updatePositionPeriod > 0)
        _period = eng::Scheduler::Current().Every(_updatePositionPeriod, [this] { UpdateTarget(); });
}

void AIStateMoveToPlayerDirectly::ExitState() {
    SetMovingState(MovingStates::Idle);
    StopRunning();
    AIStateBase::ExitState();
}

void AIStateMoveToPlayerDirectly::StopRunning() {
    _period.Dispose();
    _frameCheck.Dispose();
}

void AIStateMoveToPlayerDirectly::UpdateTarget() {
    _frameCheck.Dispose();
    _targetPosition = PlayerPosition();
    // Off the mesh no check is started; the next period tries again.
    if (!AgentOnMesh()) return;
    Agent()->SetIsStopped(false);
    Agent()->SetDestination(_targetPosition);
    SetMovingState(MovingStates::Moving);
    _frameCheck = eng::Scheduler::Current().EveryUpdate([this] { Check(); });
}

void AIStateMoveToPlayerDirectly::Check() {
    if (eng::Vector3::Distance(Transform().Position(), _targetPosition) > _distanceCheckTreshold) return;
    // Arrival only switches to Idle. The timer keeps running, so the next UpdateTarget sets Moving
    // again.
    SetMovingState(MovingStates::Idle);
    _frameCheck.Dispose();
}

}  // namespace game
