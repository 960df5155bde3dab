/*
 * Follows the shop popup's active page and switches between two roots, depending on whether that
 * page equals this dot's id.
 */
#include "game/shop/PageIndicator.h"

#include "engine/core/GameObject.h"
#include "game/shop/ShopPopup.h"

namespace game {

void PageIndicator::Reflect(eng::Fields& f) {
    f("_activeRoot", _activeRoot);
    f("_inActiveRoot", _inActiveRoot);
}

void PageIndicator::Init(ShopPopup& shopPopup, int id) {
    _shopPopup.Reset(&shopPopup);
    // Stored before subscribing, so that the first page delivered is already compared with the
    // right id.
    _id = id;
    shopPopup.ActiveScreenId()
        .Subscribe([this](const int& page) { SetActive(page == _id); })
        .AddTo(Subscriptions());
}

void PageIndicator::SetActive(bool active) {
    _isActive = active;
    if (eng::GameObject* root = _activeRoot.Get()) root->SetActive(active);
    if (eng::GameObject* root = _inActiveRoot.Get()) root->SetActive(!active);
}

}  // namespace game
