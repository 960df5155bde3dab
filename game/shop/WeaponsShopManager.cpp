/*
 * Unlocks the default weapon and then stores it as the equipped one; without a game model it does
 * neither.
 */
#include "game/shop/WeaponsShopManager.h"

#include "game/core/GameModel.h"

namespace game {

void WeaponsShopManager::OnDefaultWeaponUnlocked(const std::string& itemName) {
    GameModel* model = GameModel::Instance();
    if (!model) return;
    model->UnlockWeapon(itemName);
    StoreWeapon(itemName);
}

}  // namespace game
