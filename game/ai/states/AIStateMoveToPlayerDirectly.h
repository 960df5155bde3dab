// Chases the player for good: it sets out for where he stands every period
// and never lets go by itself. Only the states it lists as interrupters, the
// actor's death, level start and stage completion end it.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"

namespace game {

class AIStateMoveToPlayerDirectly : public AIStateBase {
public:
    bool CanEnter() override { return ActorAlive() && Agent(); }
    bool CanExit() override { return false; }
    void EnterState() override;
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

protected:
    void StopRunning() override;

private:
    void UpdateTarget();
    void Check();
    eng::Vector3 PlayerPosition() const;

    /// [Limit: > 0, else once] [Units: s]
    float _updatePositionPeriod = 1;
    /// Arrival distance. [Limit: >= 0] [Units: m]
    float _distanceCheckTreshold = 0.1f;
    eng::Vector3 _targetPosition = eng::Vector3::Zero();
    eng::Subscription _period;
    eng::Subscription _frameCheck;
};

}  // namespace game
