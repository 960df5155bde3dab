/*
 * Supplies the player-related target for the walk its base class carries out, and refreshes it on
 * a timer. The timer lives from EnterState until ExitState or StopRunning, whichever comes first.
 */
#include "game/ai/states/AIStateMoveToPlayer.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/actors/Player.h"

namespace game {

void AIStateMoveToPlayer::Reflect(eng::Fields& f) {
    AIMoveToPositionState::Reflect(f);
    f("_targetDetectRange", _targetDetectRange);
    f("_targetSetAccuracyRange", _targetSetAccuracyRange);
    f("_updatePositionPeriod", _updatePositionPeriod);
}

bool AIStateMoveToPlayer::CanEnter() {
    return Combat() && ActorAlive() && Agent() && PlayerIsBestTargetWithin(_targetDetectRange);
}

bool AIStateMoveToPlayer::CanExit() {
    return !ActorAlive() || _destinationReached;
}

void AIStateMoveToPlayer::EnterState() {
    AIMoveToPositionState::EnterState();
    _period.Dispose();
    // A period of 0 or less starts no timer, so the spot chosen on entry is kept.
    if (_updatePositionPeriod > 0)
        _period = eng::Scheduler::Current().Every(_updatePositionPeriod, [this] { UpdateTarget(); });
}

void AIStateMoveToPlayer::ExitState() {
    _period.Dispose();
    AIMoveToPositionState::ExitState();
}

void AIStateMoveToPlayer::StopRunning() {
    _period.Dispose();
    AIMoveToPositionState::StopRunning();
}

eng::Vector3 AIStateMoveToPlayer::GetTargetPosition() {
    // The detection range also limits the choice of the spot, so entry and later refreshes use the
    // same reach.
    return SpotNearBestTarget(_targetDetectRange, _targetSetAccuracyRange);
}

}  // namespace game
