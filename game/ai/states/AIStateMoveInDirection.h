// Steps straight toward a point its kind chooses, without path finding: the
// agent is moved directly (sliding along the mesh edges) until the point is
// within the arrival distance.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"

namespace game {

class AIStateMoveInDirection : public AIStateBase {
public:
    bool DestinationReached() const { return _destinationReached; }
    eng::Vector3 TargetPosition() const { return _targetPosition; }

    void EnterState() override;
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

protected:
    virtual eng::Vector3 GetTargetPosition() = 0;
    void StopRunning() override;

    /// Arrival distance. [Limit: >= 0] [Units: m]
    float _distanceCheckTreshold = 0.1f;
    bool _destinationReached = false;
    eng::Vector3 _targetPosition = eng::Vector3::Zero();

private:
    void Step();

    eng::Subscription _step;
};

}  // namespace game
