// Pauses: the actor stands still for a random while within a range, and only
// then lets another state take over.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"

namespace game {

class AIStandingIdle : public AIStateBase {
public:
    bool CanEnter() override { return ActorAlive(); }
    bool CanExit() override { return _canExit; }
    void EnterState() override;
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

protected:
    void StopRunning() override;

private:
    /// (min, max) seconds of the pause. [Limit: >= 0]
    eng::Vector2 _stateDurationRange{1, 3};
    bool _canExit = true;
    eng::Subscription _timer;
};

}  // namespace game
