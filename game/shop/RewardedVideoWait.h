// Sits on a button that plays a rewarded video: while the publisher has no video ready for the
// button's placement the button shows its loading look and cannot be pressed, and a routine polls
// every half second of game time until one is ready.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/rx/Routine.h"
#include "engine/rx/Subscription.h"

namespace eng {
class Button;
}

namespace game {

class RewardedVideoWait final : public eng::Component {
public:
    /// Seconds of scaled game time between two availability checks.
    static constexpr double kPollInterval = 0.5;

    void OnDisable() override;
    void Reflect(eng::Fields& f) override;

    /// Shows the button's state for placement now and, while no video is ready, keeps polling.
    /// Any earlier polling (also for another placement) stops first.
    void CheckPlacement(const std::string& placement);
    void SetButtonState(bool ready);

    bool IsWaiting() const { return !_waitRoutine.IsDisposed(); }
    /// The placement last checked.
    const std::string& Placement() const { return _placement; }
    eng::Button* MainButton() const { return _mainButton.Get(); }

private:
    eng::Routine WaitRoutine(std::string placement);
    static bool IsAvailable(const std::string& placement);

    eng::Ref<eng::Button> _mainButton;
    eng::Ref<eng::GameObject> _normalRoot;
    eng::Ref<eng::GameObject> _loadingRoot;
    eng::Subscription _waitRoutine;
    std::string _placement;
};

}  // namespace game
