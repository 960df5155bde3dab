// The seat controls of the HUD: shown exactly while the soldier sits in a
// seat, with the button that stands him up again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Button;
class GameObject;
}  // namespace eng

namespace game {

class SeatUI : public eng::Component {
public:
    /// What the leave button does: the session's LeaveSeat.
    void OnLeavePressed();

    void OnStart() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::GameObject> _visualRoot;
    eng::Ref<eng::Button> _leaveButton;
    eng::SubscriptionGroup _compositeDisposable;
};

}  // namespace game
