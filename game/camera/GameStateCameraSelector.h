// Feeds the session's state to a state-driven camera selector of the rig, so
// each state can have its own view (the still overview while drawing, the
// follow camera during play).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class StateDrivenCamera;
}

namespace game {

class GameStateCameraSelector : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override { _compositeDisposable.Clear(); }
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::StateDrivenCamera> _stateDrivenCamera;  ///< Its own object's selector when unset.
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
