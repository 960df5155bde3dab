#include "game/ui/ShowPopup.h"

#include "engine/core/Log.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"

namespace game {

void ShowPopup::Show() {
    if (!_popupToShow) return;
    if (!_popupManager) {
        if (UIManager* ui = UIManager::Instance()) _popupManager.Reset(ui->GetPopupManager());
    }
    PopupManager* manager = _popupManager.Get();
    if (!manager) return;
    const auto type = PopupManager::TypeOfTemplate(*_popupToShow);
    if (!type) {
        eng::Log::Error("ShowPopup '" + GameObject().Name() + "': _popupToShow " + _popupToShow.Id() +
                        " has no popup on its root");
        return;
    }
    manager->ShowPopup(*type);
}

}  // namespace game
