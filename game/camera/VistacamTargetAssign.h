// Makes the current player the follow and look-at target of the virtual camera
// beside it, each time the session's player changes. Without a player the
// targets stay as they were.
#pragma once

#include "engine/core/Component.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class VistacamTargetAssign : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    void Reflect(eng::Fields& f) override;

private:
    bool _setTarget = true;  ///< The player becomes the follow target.
    bool _setLook = true;    ///< The player becomes the look-at target.
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
