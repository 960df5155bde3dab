// The weapons shop: keeps the first weapon of the current preset unlocked and equips it at every
// start of the scene, so a run always begins with the default weapon.
#pragma once

#include "game/shop/ShopManager.h"

namespace game {

class WeaponsShopManager final : public ShopManager {
protected:
    void OnDefaultWeaponUnlocked(const std::string& itemName) override;
};

}  // namespace game
