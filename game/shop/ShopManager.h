// The rules of a shop: which items a page still has to sell, what a page costs, and the purchase,
// which unlocks one random item among the locked ones of the page's lowest unlock priority.
// Unlocks and the current weapon live in the persistent model; the manager keeps no state.
#pragma once

#include <string>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/shop/ShopManagerConfig.h"

namespace game {

class ShopManager : public eng::Component {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override { f("_config", _config); }

    /// An empty config when none is authored, so every query answers "nothing".
    const ShopManagerConfig& Config() const;
    void SetConfig(eng::AssetRef<ShopManagerConfig> config) { _config = std::move(config); }
    /// The first current item named presetName, or nullptr.
    const ShopItemSetting* GetShopItem(const std::string& presetName) const;
    /// The items of page screenId that are for sale and not unlocked, in list order.
    std::vector<const ShopItemSetting*> LockedVisualPresets(int screenId) const;
    /// Buys one item of page screenId: its name, or "" when nothing was bought.
    std::string BuyNewItem(int screenId);
    /// The name of the item the player has on now ("" when none): the stored current weapon.
    virtual std::string ChosenItem() const { return StoredWeapon(); }
    /// Puts the item named itemName on the player: stores it as the current weapon.
    virtual void ChooseItem(const std::string& itemName) { StoreWeapon(itemName); }
    static std::string StoredWeapon();
    static void StoreWeapon(const std::string& itemName);

protected:
    virtual void OnDefaultWeaponUnlocked(const std::string& /*itemName*/) {}

private:
    eng::AssetRef<ShopManagerConfig> _config;
};

}  // namespace game
