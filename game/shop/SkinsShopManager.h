// The skins shop: the shop rules with no behaviour of their own.
#pragma once

#include "game/shop/ShopManager.h"

namespace game {

class SkinsShopManager final : public ShopManager {};

}  // namespace game
