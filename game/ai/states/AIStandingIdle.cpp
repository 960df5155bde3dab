/*
 * Brakes the agent and bars the exit on entry, then lets a one-shot timer lift the bar after a
 * random time. Leaving by ExitState or StopRunning cancels that timer and releases the brake.
 */
#include "game/ai/states/AIStandingIdle.h"

#include "engine/core/Fields.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"

namespace game {

void AIStandingIdle::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_stateDurationRange", _stateDurationRange);
}

void AIStandingIdle::EnterState() {
    AIStateBase::EnterState();
    _timer.Dispose();
    SetMovingState(MovingStates::Idle);
    if (eng::NavMeshAgent* agent = Agent()) agent->SetIsStopped(true);
    _canExit = false;
    // The length is drawn anew on each entry, between 1 and 3 seconds by default.
    const float duration = eng::Random::Range(_stateDurationRange.x, _stateDurationRange.y);
    _timer = eng::Scheduler::Current().After(duration, [this] { _canExit = true; });
}

void AIStandingIdle::ExitState() {
    _timer.Dispose();
    if (AgentOnMesh()) Agent()->SetIsStopped(false);
    AIStateBase::ExitState();
}

void AIStandingIdle::StopRunning() {
    _timer.Dispose();
    // The cancelled timer can no longer allow the exit, so it is allowed here.
    _canExit = true;
    // A pause cut short by a pool return must not leave the agent braked for the next life.
    if (eng::NavMeshAgent* agent = Agent()) agent->SetIsStopped(false);
}

}  // namespace game
