// The item lists of a shop (one preset per player kind) and the page prices, which come from the
// remote configuration and are read once.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "game/shop/ShopItemSetting.h"

namespace game {

class ShopManagerConfig {
public:
    /// The preset chosen by the CurrentPlayerWeaponType parameter; the first one (logged) when the
    /// index is out of range; nullptr without presets.
    const ShopPreset* GetCurrentPreset() const;
    /// The current preset's items; empty without a preset.
    const std::vector<ShopItemSetting>& GetShopItems() const;
    /// Highest page of the current items plus 1; 0 without items.
    int PagesCount() const;
    /// The page's remote price, never below 0; 0 (free) for a page past the price list.
    int GetUnlockCost(int pageId) const;
    /// Forgets the cached price list (the next GetUnlockCost reads the remote list again).
    void ResetUnlockPrices() const { _unlockPrices.clear(); }

    std::vector<ShopPreset> _typePresets;
    std::vector<PageSetting> _pageSettings;

    void Reflect(eng::Fields& f) {
        f("_typePresets", _typePresets);
        f("_pageSettings", _pageSettings);
    }

private:
    mutable std::vector<int> _unlockPrices;  ///< Filled at first use.
};

}  // namespace game
