/*
 * Offsets the actor's current position at random to give the base class its target.
 */
#include "game/ai/states/AIStateMoveToRandomPosition.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace game {

void AIStateMoveToRandomPosition::Reflect(eng::Fields& f) {
    AIMoveToPositionState::Reflect(f);
    f("_maxDistance", _maxDistance);
}

void AIStateMoveToRandomPosition::ExitState() {
    AIMoveToPositionState::ExitState();
    // CanExit reads this flag, so it must not carry over into the next walk.
    _destinationReached = false;
}

eng::Vector3 AIStateMoveToRandomPosition::GetTargetPosition() {
    return Transform().Position() + RandomFlatOffset(_maxDistance);
}

}  // namespace game
