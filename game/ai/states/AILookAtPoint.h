// Turns the actor toward a point of interest that was set off near it (a
// barrel blowing up, a door bursting): the actor stops and turns until it
// faces the point, and only then may another state take over.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/ai/AIStateBase.h"

namespace game {

class AILookAtPoint : public AIStateBase {
public:
    bool PoiTriggered() const { return _poiTriggered; }
    eng::Vector3 LookAtPosition() const { return _lookAtPosition; }

    bool CanEnter() override { return _poiTriggered && ActorAlive(); }
    bool CanExit() override { return _canExit; }
    void EnterState() override;
    void ExitState() override;
    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    void StopRunning() override;

private:
    void Turn();

    /// A point closer than this disturbs the actor. [Limit: >= 0] [Units: m]
    float _triggerDistance = 10;
    /// Facing within this angle counts as done. [Units: degrees]
    float _rotationCheckTreshold = 1;
    /// Spherical interpolation factor per second toward the point. [Limit: >= 0]
    float _rotationSpeed = 180;
    bool _canExit = true;
    bool _poiTriggered = false;
    eng::Vector3 _lookAtPosition = eng::Vector3::Zero();
    eng::Subscription _turn;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
