/*
 * Sends the agent to a point chosen by the derived class and watches for its arrival. EnterState
 * clears the last walk and calls UpdateTarget, which finds a reachable mesh point and starts
 * CheckArrival on every update until the actor is close enough or out of time.
 */
#include "game/ai/states/AIMoveToPositionState.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"

namespace game {

void AIMoveToPositionState::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_distanceCheckTreshold", _distanceCheckTreshold);
    f("_maxDuration", _maxDuration);
}

void AIMoveToPositionState::EnterState() {
    // The clock restarts here and not in UpdateTarget, so choosing a new point in mid-walk does
    // not extend the limit: after 2 of the default 5 seconds, 3 are left.
    _curDuration = 0;
    _destinationReached = false;
    AIStateBase::EnterState();
    SetMovingState(MovingStates::Moving);
    UpdateTarget();
}

void AIMoveToPositionState::ExitState() {
    SetMovingState(MovingStates::Idle);
    StopRunning();
    AIStateBase::ExitState();
}

void AIMoveToPositionState::StopRunning() {
    _frameCheck.Dispose();
}

void AIMoveToPositionState::UpdateTarget() {
    _frameCheck.Dispose();
    eng::Vector3 meshPoint;
    if (!ReachablePoint(GetTargetPosition(), 5, meshPoint)) {
        SetMovingState(MovingStates::Idle);
        _destinationReached = true;
        return;
    }
    // Arrival is measured to the mesh point, since the agent may never come close to a wanted
    // point that lies off the mesh.
    _destinationPos = meshPoint;
    Agent()->SetIsStopped(false);
    Agent()->SetDestination(meshPoint);
    SetMovingState(MovingStates::Moving);
    _frameCheck = eng::Scheduler::Current().EveryUpdate([this] { CheckArrival(); });
}

void AIMoveToPositionState::CheckArrival() {
    _curDuration += eng::Time::DeltaTime();
    if (eng::Vector3::Distance(Transform().Position(), _destinationPos) <= _distanceCheckTreshold ||
        _curDuration >= _maxDuration) {
        _destinationReached = true;
        SetMovingState(MovingStates::Idle);
        _frameCheck.Dispose();
    }
}

}  // namespace game
