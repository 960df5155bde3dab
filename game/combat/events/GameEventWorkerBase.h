// The short-lived object that carries one game event's effect. It counts its
// own life on unscaled time (slow motion must not slow its clock), reports the
// share of its duration to the kind of worker every frame, and when the
// duration is used up it announces its end and destroys its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class GameEventWorkerBase : public eng::Component {
public:
    /// Seconds of unscaled time the worker lives after its start or last refill. [Limit: >= 0; 0 ends at
    /// once]
    float Duration() const { return _duration; }
    /// Published once, with the worker, when its duration has passed; never after it was destroyed.
    const eng::EventStream<GameEventWorkerBase*>& OnGameEventEnd() const { return _onGameEventEnd; }
    /// Unscaled seconds since the start or the last refill.
    float Lifetime() const { return _lifetime; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Share of the duration used, 0..1, each frame before the end is checked.
    virtual void OnWorkerUpdate(float durationPercent) { (void)durationPercent; }

    float _duration = 1;
    float _lifetime = 0;

private:
    eng::EventStream<GameEventWorkerBase*> _onGameEventEnd;
    bool _ended = false;
};

}  // namespace game
