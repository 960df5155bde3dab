// The shop popup of skins: sells from the scene's skins shop (found once and kept).
#pragma once

#include "engine/core/Ref.h"
#include "game/shop/ShopPopup.h"
#include "game/shop/SkinsShopManager.h"

namespace game {

class SkinsShopPopup final : public ShopPopup {
public:
    ShopManager* GetShopManager() override;

private:
    eng::Ref<SkinsShopManager> _skinsShop;
};

}  // namespace game
