// Walks with path finding to a point its kind chooses (toward the player, a
// random spot). A point with no mesh near it, or no complete path to it, ends
// the walk at once: the actor idles and the state may be left.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"

namespace game {

class AIMoveToPositionState : public AIStateBase {
public:
    bool DestinationReached() const { return _destinationReached; }
    eng::Vector3 DestinationPosition() const { return _destinationPos; }

    void EnterState() override;
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// The point to walk to, chosen by the kind.
    virtual eng::Vector3 GetTargetPosition() = 0;
    /// Chooses the point again and walks there.
    void UpdateTarget();
    void StopRunning() override;

    /// Arrival distance. [Limit: >= 0] [Units: m]
    float _distanceCheckTreshold = 1;
    /// Longest walk before it counts as arrived. [Limit: >= 0] [Units: s]
    float _maxDuration = 5;
    bool _destinationReached = false;
    eng::Vector3 _destinationPos = eng::Vector3::Zero();
    float _curDuration = 0;

private:
    void CheckArrival();

    eng::Subscription _frameCheck;
};

}  // namespace game
