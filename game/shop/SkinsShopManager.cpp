/*
 * Translates between skin names and the stored skin index. ChosenItem turns the index into a name
 * and ChooseItem turns a name back through SkinIndexOf, both over the same configured item list.
 * Reordering that list therefore changes which skin a stored index means.
 */
#include "game/shop/SkinsShopManager.h"

#include "engine/core/Failure.h"
#include "game/core/GameModel.h"

namespace game {

std::string SkinsShopManager::ChosenItem() const {
    GameModel* model = GameModel::Instance();
    if (!model) return "";
    const int index = model->GetIntParam(GameParams::CurrentPlayerSkinType).Value();
    const std::vector<ShopItemSetting>& items = Config().GetShopItems();
    // With three items, 0 to 2 give a name, while -1 or 3 gives "".
    if (index < 0 || index >= static_cast<int>(items.size())) return "";
    return items[static_cast<size_t>(index)].Name;
}

void SkinsShopManager::ChooseItem(const std::string& itemName) {
    const int index = SkinIndexOf(itemName);
    if (index < 0) {
        eng::Warn("SkinsShopManager", "no skin named '" + itemName + "' in the current preset",
                  "the soldier keeps the skin he wears");
        return;
    }
    if (GameModel* model = GameModel::Instance())
        model->SetIntParam(GameParams::CurrentPlayerSkinType, index);
}

int SkinsShopManager::SkinIndexOf(const std::string& itemName) const {
    const std::vector<ShopItemSetting>& items = Config().GetShopItems();
    // The first match wins when names repeat.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Name == itemName) return static_cast<int>(i);
    return -1;
}

void SkinsShopManager::OnDefaultWeaponUnlocked(const std::string& itemName) {
    // Unlocks without touching the skin index, so the player's choice stays.
    if (GameModel* model = GameModel::Instance()) model->UnlockWeapon(itemName);
}

}  // namespace game
