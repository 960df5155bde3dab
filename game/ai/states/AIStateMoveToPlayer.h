// Walks toward the player once he is the best target in sight within the
// detection range, aiming at a random spot near him and choosing again every
// period. It lets go when it arrives (or the actor dies).
#pragma once

#include "engine/math/Vector2.h"
#include "engine/rx/Subscription.h"
#include "game/ai/states/AIMoveToPositionState.h"

namespace game {

class AIStateMoveToPlayer : public AIMoveToPositionState {
public:
    bool CanEnter() override;
    bool CanExit() override;
    void EnterState() override;
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

protected:
    eng::Vector3 GetTargetPosition() override;
    void StopRunning() override;

private:
    /// [Limit: >= 0] [Units: m]
    float _targetDetectRange = 10;
    /// Radius range (min, max) of the spot chosen around the player. [Units: m]
    eng::Vector2 _targetSetAccuracyRange = eng::Vector2::Zero();
    /// Seconds between two choices of the spot. [Limit: > 0, else once]
    float _updatePositionPeriod = 2;
    eng::Subscription _period;
};

}  // namespace game
