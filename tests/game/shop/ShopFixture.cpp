/*
 * Builds the surroundings a shop test runs in and puts the remote configuration back afterwards.
 * SetUp saves that configuration and registers a local publisher; a test then fills shopConfig
 * through AddItem and SetPrices and calls BuildShop, or calls BuildShopWithUi for the shipped
 * assets. TearDown restores the saved configuration, so a price list set by one test does not
 * reach the next.
 */
#include "ShopFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "game/services/MonetizationManager.h"

namespace game::testing {

void ShopTest::SetUp() {
    UiSceneTest::SetUp();
    _savedRemote = BeaconGameConfig::Current();
    eng::LocalPublisher::Settings settings;
    settings.initializeDelay = 0;
    settings.adLoadDelay = 1.0;
    settings.rewardedSeconds = 1.0;
    auto local = std::make_unique<eng::LocalPublisher>(settings, eng::Prefs::Current());
    publisher = local.get();
    eng::Services::SetPublisher(std::move(local));
    publisher->Initialize("");
}

void ShopTest::TearDown() {
    BeaconGameConfig::SetCurrent(_savedRemote);
    UiSceneTest::TearDown();
}

// The first call creates the single type preset that holds the items. The returned reference
// points into a vector, so the next AddItem may invalidate it.
ShopItemSetting& ShopTest::AddItem(const std::string& name, int screenId, int priority, bool noView) {
    if (shopConfig._typePresets.empty()) shopConfig._typePresets.emplace_back();
    ShopItemSetting item;
    item.Name = name;
    item.ShopScreenId = screenId;
    item.UnlockPriority = priority;
    if (!noView) item.ViewData = eng::AssetRef<ViewConfigData>("test-view", &view);
    shopConfig._typePresets.front()._items.push_back(item);
    return shopConfig._typePresets.front()._items.back();
}

void ShopTest::SetPrices(const std::string& prices) {
    BeaconGameConfig remote = BeaconGameConfig::Current();
    remote.shop_unlock_prices = prices;
    BeaconGameConfig::SetCurrent(remote);
    shopConfig.ResetUnlockPrices();
}

void ShopTest::BuildShop() {
    BuildSession();
    eng::GameObject::Create("Monetization")->AddComponent<MonetizationManager>();
    // The holder stays outside the scene until its configuration is set, so the shop already has
    // its items when it joins.
    auto holder = eng::GameObject::CreateDetached("WeaponsShop");
    shop = holder->AddComponent<WeaponsShopManager>();
    shop->SetConfig(eng::AssetRef<ShopManagerConfig>("test-shop", &shopConfig));
    Engine().ActiveScene().AddRoot(std::move(holder));
}

void ShopTest::BuildShopWithUi() {
    BuildSession();
    eng::GameObject::Create("Monetization")->AddComponent<MonetizationManager>();
    auto holder = eng::GameObject::CreateDetached("WeaponsShop");
    shop = holder->AddComponent<WeaponsShopManager>();
    const char* id = "configs/shop/WeaponsShopConfig";
    shop->SetConfig(eng::AssetRef<ShopManagerConfig>(id, assets->Get<ShopManagerConfig>(id)));
    Engine().ActiveScene().AddRoot(std::move(holder));
    eng::GameObject* prototype = assets->GetTemplate("templates/ui/UIRoot");
    ASSERT_NE(prototype, nullptr);
    ui = eng::Instantiate(*prototype);
    ASSERT_NE(ui, nullptr);
}

void ShopTest::LoadAds() {
    // The bound of 200 steps ends the loop even if the video does not load.
    for (int i = 0; i < 200 && !publisher->IsRewardedAvailable("ad_rewarded_shopsoft"); ++i)
        Step();
}

}  // namespace game::testing
