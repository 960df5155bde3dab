/*
 * Resolves the current item list from a stored model parameter on each call, derives the page
 * count from that list, and serves page prices from a cached copy of the remote list.
 */
#include "game/shop/ShopManagerConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/BeaconGameConfig.h"
#include "game/core/Ext.h"
#include "game/core/GameModel.h"

namespace game {

const ShopPreset* ShopManagerConfig::GetCurrentPreset() const {
    GameModel* model = GameModel::Instance();
    const int index = model ? model->GetIntParam(GameParams::CurrentPlayerWeaponType).Value() : 0;
    if (index >= 0 && static_cast<size_t>(index) < _typePresets.size()) return &_typePresets[index];
    if (_typePresets.empty()) return nullptr;
    eng::Log::Info("Can't find shop preset with index " + std::to_string(index) + ". Using first.");
    return &_typePresets.front();
}

const std::vector<ShopItemSetting>& ShopManagerConfig::GetShopItems() const {
    static const std::vector<ShopItemSetting> none;
    const ShopPreset* preset = GetCurrentPreset();
    return preset ? preset->ItemSettings() : none;
}

int ShopManagerConfig::PagesCount() const {
    const std::vector<ShopItemSetting>& items = GetShopItems();
    if (items.empty()) return 0;
    // Pages are counted by the highest id, gaps included: ids 0 and 2 give 3 pages, with page 1
    // empty.
    int highest = 0;
    for (const ShopItemSetting& item : items)
        highest = std::max(highest, item.ShopScreenId);
    return highest + 1;
}

int ShopManagerConfig::GetUnlockCost(int pageId) const {
    // An empty cache stands for "not read yet". With prices 100 and 200 cached, page 1 costs 200
    // and page 2 costs 0.
    if (_unlockPrices.empty())
        _unlockPrices = Ext::SplitIntString(BeaconGameConfig::Current().shop_unlock_prices);
    if (pageId < 0 || static_cast<size_t>(pageId) >= _unlockPrices.size()) return 0;
    // A negative remote price would pay the buyer when it is charged.
    return std::max(0, _unlockPrices[pageId]);
}

}  // namespace game
