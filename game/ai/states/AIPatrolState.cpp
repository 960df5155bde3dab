/*
 * Keeps the actor walking its route in a cycle: MoveToNextPoint sends the agent off, CheckArrival
 * watches the walk, and Arrive waits before calling MoveToNextPoint again. Both ends of the cycle
 * call StopRunning first, so the frame check and the stay timer do not run together. The waypoint
 * index survives an exit, so the next entry heads for the point after the last one.
 */
#include "game/ai/states/AIPatrolState.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"

namespace game {

void AIPatrolState::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_distanceCheckTreshold", _distanceCheckTreshold);
    f("_maxDuration", _maxDuration);
    f("_stayTime", _stayTime);
    f("_wayPoints", _wayPoints);
}

void AIPatrolState::SetWayPoints(const std::vector<eng::Vector3>& waypoints) {
    _wayPoints = waypoints;
    // A walk or stay in progress is not interrupted; the new route begins at its first point when
    // that step ends.
    _curWaypointIndex = -1;
}

void AIPatrolState::ClearPoints() {
    _wayPoints.clear();
    _curWaypointIndex = -1;
}

bool AIPatrolState::CanEnter() {
    return !_wayPoints.empty() && ActorAlive() && Agent();
}

bool AIPatrolState::CanExit() {
    return _wayPoints.empty() || !GameObject().ActiveInHierarchy();
}

void AIPatrolState::EnterState() {
    AIStateBase::EnterState();
    MoveToNextPoint();
}

void AIPatrolState::ExitState() {
    StopRunning();
    SetMovingState(MovingStates::Idle);
    AIStateBase::ExitState();
}

void AIPatrolState::StopRunning() {
    _frameCheck.Dispose();
    _stayTimer.Dispose();
}

void AIPatrolState::MoveToNextPoint() {
    StopRunning();
    _elapsed = 0;
    if (_wayPoints.empty()) {
        // Nothing to walk to: stand where the route ended.
        SetMovingState(MovingStates::Idle);
        return;
    }
    if (eng::NavMeshAgent* agent = Agent()) agent->SetIsStopped(false);
    // Starting from -1, the first step gives index 0; with three points, index 2 is followed by 0.
    _curWaypointIndex = (_curWaypointIndex + 1) % static_cast<int>(_wayPoints.size());
    eng::Vector3 meshPoint;
    if (!ReachablePoint(_wayPoints[_curWaypointIndex], 5, meshPoint)) {
        // Going through the stay timer spaces out the attempts; moving straight on to the next
        // point would recurse without end if no point could be reached.
        Arrive();
        return;
    }
    _destination = meshPoint;
    Agent()->SetDestination(meshPoint);
    SetMovingState(MovingStates::Moving);
    _frameCheck = eng::Scheduler::Current().EveryUpdate([this] { CheckArrival(); });
}

void AIPatrolState::CheckArrival() {
    _elapsed += eng::Time::DeltaTime();
    const eng::NavMeshAgent* agent = Agent();
    SetMovingState(agent && agent->Speed() > 1 ? MovingStates::Moving : MovingStates::Idle);
    const Actor* actor = GetActor();
    // Without an actor the distance counts as zero, which ends the walk instead of leaving the
    // check running.
    const float distance = actor ? eng::Vector3::Distance(actor->Transform().Position(), _destination) : 0.0f;
    // The time limit frees an agent that is blocked on its way; _elapsed restarts for each point,
    // so a slow leg takes nothing from the next.
    if (distance <= _distanceCheckTreshold || _elapsed >= _maxDuration) Arrive();
}

void AIPatrolState::Arrive() {
    StopRunning();
    SetMovingState(MovingStates::Idle);
    _stayTimer = eng::Scheduler::Current().After(_stayTime, [this] { MoveToNextPoint(); });
}

}  // namespace game
