/*
 * Answers what a shop still has to sell and carries out a purchase. Both read the current preset's
 * items through Config() and the unlock state from the GameModel, so a change of preset or model
 * shows at the next call. A purchase charges the soft currency, records the unlock and returns the
 * item's name; putting the item on the player is left to the caller through ChooseItem.
 */
#include "game/shop/ShopManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/core/Ext.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"
#include "game/services/AnalyticsManager.h"

namespace game {

const ShopManagerConfig& ShopManager::Config() const {
    static const ShopManagerConfig empty;
    const ShopManagerConfig* config = _config.Get();
    return config ? *config : empty;
}

void ShopManager::OnCreate() {
    const std::vector<ShopItemSetting>& items = Config().GetShopItems();
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const ShopItemSetting& item : items)
        names.push_back(item.Name);
    if (Ext::CheckUniq(names)) eng::Log::Error("Weapons in ShopManager has duplicated names!!!");
    // The first item of the current list is handed to the hook as the default; front() needs a
    // non-empty list.
    if (!items.empty()) OnDefaultWeaponUnlocked(items.front().Name);
}

const ShopItemSetting* ShopManager::GetShopItem(const std::string& presetName) const {
    for (const ShopItemSetting& item : Config().GetShopItems())
        if (item.Name == presetName) return &item;
    return nullptr;
}

// Returns pointers into the config's own list, so they hold only as long as that list is
// unchanged. Without a model nothing is reported as locked.
std::vector<const ShopItemSetting*> ShopManager::LockedVisualPresets(int screenId) const {
    std::vector<const ShopItemSetting*> locked;
    GameModel* model = GameModel::Instance();
    if (!model) return locked;
    for (const ShopItemSetting& item : Config().GetShopItems()) {
        // A tile without view data reads "unavailable"; selling it would hand over an item the
        // player could never see or choose.
        if (item.ShopScreenId != screenId || !item.HasViewData()) continue;
        if (!model->IsWeaponUnlocked(item.Name)) locked.push_back(&item);
    }
    return locked;
}

std::string ShopManager::StoredWeapon() {
    GameModel* model = GameModel::Instance();
    return model ? model->GetStringParam(GameParams::CurrentWeapon).Value() : std::string();
}

void ShopManager::StoreWeapon(const std::string& itemName) {
    if (GameModel* model = GameModel::Instance()) model->SetStringParam(GameParams::CurrentWeapon, itemName);
}

std::string ShopManager::BuyNewItem(int screenId) {
    GameModel* model = GameModel::Instance();
    const int cost = Config().GetUnlockCost(screenId);
    const int balance = model ? model->GetIntParam(GameParams::SoftCount).Value() : 0;
    const std::vector<const ShopItemSetting*> locked = LockedVisualPresets(screenId);
    if (locked.empty()) {
        eng::Log::Warning("You don't have items to Unlock!");
        return "";
    }
    // From here model is non-null: LockedVisualPresets gives an empty list without one, and that
    // case has returned above. Locked priorities 2, 1 and 1 give lowest 1 and two candidates; as
    // lowest comes from locked itself, there is at least one.
    int lowest = std::numeric_limits<int>::max();
    for (const ShopItemSetting* item : locked)
        lowest = std::min(lowest, item->UnlockPriority);
    std::vector<const ShopItemSetting*> candidates;
    for (const ShopItemSetting* item : locked)
        if (item->UnlockPriority == lowest) candidates.push_back(item);
    const ShopItemSetting& chosen = *candidates[eng::Random::Range(0, static_cast<int>(candidates.size()))];
    if (balance < cost) {
        eng::Log::Warning("Not enough money! " + std::to_string(balance) + "/" + std::to_string(cost));
        return "";
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->AddSoft(-cost);
    } else {
        // balance is at least cost here: 120 soft and a cost of 100 store 20.
        model->SetIntParam(GameParams::SoftCount, std::max(0, balance - cost));
    }
    model->UnlockWeapon(chosen.Name);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TrackItem(chosen.Name);
    return chosen.Name;
}

}  // namespace game
