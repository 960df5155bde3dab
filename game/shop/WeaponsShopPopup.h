// The shop popup of weapons: sells from the scene's weapons shop.
#pragma once

#include "game/shop/ShopPopup.h"

namespace game {

class WeaponsShopPopup final : public ShopPopup {
public:
    ShopManager* GetShopManager() override;
};

}  // namespace game
