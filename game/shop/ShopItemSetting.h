// One item of a shop: its key, what it equips, what its tile shows, its page and its place in the
// page's unlock order.
#pragma once

#include <string>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/shop/ViewConfigData.h"

namespace game {

struct ShopItemSetting {
    /// Unique key: the unlock key's suffix and the value stored as the current weapon.
    std::string Name;
    eng::AssetRef<eng::GameObject> Template;          ///< What is equipped (a weapon).
    eng::AssetRef<eng::GameObject> LockedTemplate;    ///< Tile model while locked.
    eng::AssetRef<eng::GameObject> UnlockedTemplate;  ///< Tile model once unlocked.
    eng::AssetRef<ViewConfigData> ViewData;           ///< Empty: unavailable, not for sale.
    /// The page the item belongs to. [Limit: >= 0]
    int ShopScreenId = 0;
    /// Lower values are unlocked first within a page.
    int UnlockPriority = 0;

    bool HasViewData() const { return ViewData.Get() != nullptr; }

    void Reflect(eng::Fields& f) {
        f("Name", Name);
        f("Template", Template);
        f("LockedTemplate", LockedTemplate);
        f("UnlockedTemplate", UnlockedTemplate);
        f("ViewData", ViewData);
        f("ShopScreenId", ShopScreenId);
        f("UnlockPriority", UnlockPriority);
    }
};

/// A list of items for one kind of player (the preset index is a stored parameter).
struct ShopPreset {
    std::vector<ShopItemSetting> _items;

    const std::vector<ShopItemSetting>& ItemSettings() const { return _items; }

    void Reflect(eng::Fields& f) { f("_items", _items); }
};

struct PageSetting {
    int UnlockCost = 0;  ///< Authored for reference; the remote price list decides.

    void Reflect(eng::Fields& f) { f("UnlockCost", UnlockCost); }
};

}  // namespace game
