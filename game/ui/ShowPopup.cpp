/*
 * Turns a popup template into its type and asks the popup manager to show that type.
 */
#include "game/ui/ShowPopup.h"

#include "engine/core/Failure.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"

namespace game {

void ShowPopup::Show() {
    if (!_popupToShow) return;
    // Looked up on first use and kept; while none is found, the next call tries again.
    if (!_popupManager) {
        if (UIManager* ui = UIManager::Instance()) _popupManager.Reset(ui->GetPopupManager());
    }
    PopupManager* manager = _popupManager.Get();
    if (!manager) return;
    const auto type = PopupManager::TypeOfTemplate(*_popupToShow);
    if (!type) {
        eng::Fail("ShowPopup '" + GameObject().Name() + "'",
                  "_popupToShow " + _popupToShow.Id() + " has no popup on its root", "nothing is shown");
        return;
    }
    manager->ShowPopup(*type);
}

}  // namespace game
