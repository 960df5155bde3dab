// Closes in on the player: while the session plays and the player is the best
// target in sight within the detection range, the actor steps toward a random
// spot near him whenever he is within its weapon's firing range, choosing the
// spot again every period. Out of firing range the step ends at once.
#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/rx/Subscription.h"
#include "game/ai/states/AIStateMoveInDirection.h"

namespace game {

class WeaponController;

class AIStateMoveInPlayerDirection : public AIStateMoveInDirection {
public:
    bool CanEnter() override;
    bool CanExit() override { return _destinationReached; }
    void EnterState() override;
    void ExitState() override;
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

protected:
    eng::Vector3 GetTargetPosition() override;
    void StopRunning() override;

private:
    /// [Limit: >= 0] [Units: m]
    float _targetDetectRange = 30;
    /// Radius range (min, max) of the spot chosen around the player. [Units: m]
    eng::Vector2 _targetSetAccuracyRange = eng::Vector2::Zero();
    /// [Limit: > 0, else once] [Units: s]
    float _updatePositionPeriod = 2;
    eng::Ref<WeaponController> _weaponController;
    eng::Subscription _period;
};

}  // namespace game
