// Replays an authored tween (a squash, a wobble) on every health change of the
// receiver above it: a crate that shudders when it is hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

class BounceOnHit : public eng::Component {
public:
    /// Restarts the tween from its beginning (also bindable from animation events).
    void Bounce();

    void OnCreate() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::TweenAnimation> _tween;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
