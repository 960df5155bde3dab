// The game scene of the shop tests: the session with its persistent model, the monetisation
// facade over a local publisher whose videos load in a second of the frame clock, and a weapons
// shop selling from a configuration the test writes (or the shipped one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UiSceneFixture.h"
#include "engine/services/LocalPublisher.h"
#include "game/core/BeaconGameConfig.h"
#include "game/shop/ShopManagerConfig.h"
#include "game/shop/WeaponsShopManager.h"

namespace game::testing {

class ShopTest : public UiSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The session, the monetisation facade and a weapons shop over shopConfig.
    void BuildShop();
    /// The same with the shipped UI tree and the shipped weapons shop configuration.
    void BuildShopWithUi();
    /// An item on page screenId; with view data unless noView.
    ShopItemSetting& AddItem(const std::string& name, int screenId, int priority, bool noView = false);
    /// The remote price list the shop reads (the cache is dropped).
    void SetPrices(const std::string& prices);
    void SetSoft(int soft) { model->SetIntParam(GameParams::SoftCount, soft); }
    int Soft() { return model->GetIntParam(GameParams::SoftCount).Value(); }
    /// Steps until the publisher's videos have loaded after initialisation.
    void LoadAds();

    ShopManagerConfig shopConfig;
    ViewConfigData view;
    WeaponsShopManager* shop = nullptr;
    eng::LocalPublisher* publisher = nullptr;

private:
    BeaconGameConfig _savedRemote;
};

}  // namespace game::testing
