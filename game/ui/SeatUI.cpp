/*
 * Switches a root object with the session's current seat and passes the leave click to the game
 * manager.
 */
#include "game/ui/SeatUI.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/world/seats/SeatBase.h"

namespace game {

void SeatUI::Reflect(eng::Fields& f) {
    f("_visualRoot", _visualRoot);
    f("_leaveButton", _leaveButton);
}

void SeatUI::OnStart() {
    if (eng::Button* leave = _leaveButton.Get())
        leave->OnClick().Subscribe([this] { OnLeavePressed(); }).AddTo(_compositeDisposable);
    // The button is wired before this check, so it works without a manager here; OnLeavePressed
    // looks the manager up again.
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentSeat()
        .Subscribe([this](const eng::Ref<SeatBase>& seat) {
            eng::GameObject* root = _visualRoot.Get();
            const bool shown = static_cast<bool>(seat);
            // Moving straight from one seat to another changes nothing, as the root is already on.
            if (root && root->ActiveSelf() != shown) root->SetActive(shown);
        })
        .AddTo(_compositeDisposable);
}

void SeatUI::OnLeavePressed() {
    if (GameManager* manager = GameManager::Instance()) manager->LeaveSeat();
}

void SeatUI::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
