/*
 * Entering asks the derived class for a point and starts a per-frame Step, which ends itself on
 * arrival or is ended by StopRunning.
 */
#include "game/ai/states/AIStateMoveInDirection.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"

namespace game {

void AIStateMoveInDirection::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_distanceCheckTreshold", _distanceCheckTreshold);
}

void AIStateMoveInDirection::EnterState() {
    _destinationReached = false;
    AIStateBase::EnterState();
    SetMovingState(MovingStates::Moving);
    _targetPosition = GetTargetPosition();
    _step.Dispose();
    _step = eng::Scheduler::Current().EveryUpdate([this] { Step(); });
}

void AIStateMoveInDirection::ExitState() {
    SetMovingState(MovingStates::Idle);
    StopRunning();
    AIStateBase::ExitState();
}

void AIStateMoveInDirection::StopRunning() {
    _step.Dispose();
}

void AIStateMoveInDirection::Step() {
    // Off the mesh the frame is skipped but the subscription stays, so the walk resumes once the
    // agent is back on it.
    if (!AgentOnMesh()) return;
    SetMovingState(MovingStates::Moving);
    eng::Vector3 v = _targetPosition - Transform().Position();
    v.y = 0;
    if (v.Magnitude() > _distanceCheckTreshold) {
        eng::NavMeshAgent* agent = Agent();
        agent->Move(v.Normalized() * agent->Speed() * eng::Time::DeltaTime());
        return;
    }
    // Step ends here, so a derived class that changes _targetPosition after arrival starts no new
    // movement until the state is entered again.
    _destinationReached = true;
    SetMovingState(MovingStates::Idle);
    _step.Dispose();
}

}  // namespace game
