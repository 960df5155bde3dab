// Walks to a random spot within a radius of where the actor stands; another
// state may take over once it arrives.
#pragma once

#include "game/ai/states/AIMoveToPositionState.h"

namespace game {

class AIStateMoveToRandomPosition : public AIMoveToPositionState {
public:
    bool CanEnter() override { return ActorAlive() && Agent(); }
    bool CanExit() override { return _destinationReached; }
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

protected:
    eng::Vector3 GetTargetPosition() override;

private:
    /// Radius of the spot's disc. [Limit: >= 0] [Units: m]
    float _maxDistance = 5;
};

}  // namespace game
