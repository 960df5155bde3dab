// The skins shop: the shop rules over the soldier's looks. What the player wears is the stored
// skin index, the position of the item in the current preset, so the preset lists the skins in
// the order of the soldier's visuals. The first skin is the one a new player wears, so it is
// owned from the start and never sold.
#pragma once

#include "game/shop/ShopManager.h"

namespace game {

class SkinsShopManager final : public ShopManager {
public:
    /// The item at the stored skin index; "" when the index is past the items.
    std::string ChosenItem() const override;
    /// Stores the item's position as the skin index; an unknown name changes nothing.
    void ChooseItem(const std::string& itemName) override;
    /// The position of the item named itemName among the current items, or -1.
    int SkinIndexOf(const std::string& itemName) const;

protected:
    void OnDefaultWeaponUnlocked(const std::string& itemName) override;
};

}  // namespace game
