/*
 * Keeps a button in step with the availability of its rewarded placement. CheckPlacement sets the
 * look at once and, if no video is ready, starts a polling routine. That routine ends itself on
 * success, or is disposed by the next check or by disabling.
 */
#include "game/shop/RewardedVideoWait.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Button.h"
#include "game/services/MonetizationManager.h"

namespace game {

void RewardedVideoWait::Reflect(eng::Fields& f) {
    f("_mainButton", _mainButton);
    f("_normalRoot", _normalRoot);
    f("_loadingRoot", _loadingRoot);
}

void RewardedVideoWait::OnDisable() {
    _waitRoutine.Dispose();
}

bool RewardedVideoWait::IsAvailable(const std::string& placement) {
    MonetizationManager* monetization = MonetizationManager::Instance();
    return monetization && monetization->IsRewardedIsAvailable(placement);
}

void RewardedVideoWait::CheckPlacement(const std::string& placement) {
    _placement = placement;
    // A routine still polling an earlier placement would later flip this button by that
    // placement's answer.
    _waitRoutine.Dispose();
    const bool ready = IsAvailable(placement);
    SetButtonState(ready);
    // OnDisable is what stops the polling, so none starts on an inactive component; enabling it
    // later does not resume the wait, and CheckPlacement must be called again.
    if (ready || !IsActiveAndEnabled()) return;
    if (eng::Scheduler* scheduler = eng::Scheduler::CurrentOrNull())
        _waitRoutine = scheduler->Start(WaitRoutine(placement));
}

void RewardedVideoWait::SetButtonState(bool ready) {
    if (eng::GameObject* normal = _normalRoot.Get()) normal->SetActive(ready);
    if (eng::GameObject* loading = _loadingRoot.Get()) loading->SetActive(!ready);
    if (eng::Button* button = _mainButton.Get()) button->SetEnabled(ready);
}

// The placement is taken by value because the coroutine outlives the call that starts it, and a
// reference could dangle after the first suspension.
eng::Routine RewardedVideoWait::WaitRoutine(std::string placement) {
    while (true) {
        if (IsAvailable(placement)) {
            co_await eng::NextFrame();
            // The same check CheckPlacement makes, done here: CheckPlacement would dispose this
            // very routine while it runs.
            const bool ready = IsAvailable(placement);
            SetButtonState(ready);
            if (ready) co_return;
            // The video went away within that frame, so the loop tests again at once and, if still
            // unavailable, falls through to the timed wait.
            continue;
        }
        co_await eng::WaitSeconds(kPollInterval);
    }
}

}  // namespace game
