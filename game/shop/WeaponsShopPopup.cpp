/*
 * Gives the popup its game manager's weapons shop, or nullptr when there is no manager.
 */
#include "game/shop/WeaponsShopPopup.h"

#include "game/core/GameManager.h"
#include "game/shop/WeaponsShopManager.h"

namespace game {

ShopManager* WeaponsShopPopup::GetShopManager() {
    GameManager* manager = Manager();
    return manager ? manager->GetWeaponsShop() : nullptr;
}

}  // namespace game
