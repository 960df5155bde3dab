// The skins shop in the shipped game scene: reached from the main menu, it sells the soldier's
// looks, and buying or tapping a skin puts that look on the soldier through the stored skin
// index; the looks put away go back to their pool and come back from it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/actors/Player.h"
#include "game/actors/visual/PlayerVisual.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopUnlockCharItem.h"
#include "game/shop/SkinsShopManager.h"
#include "game/shop/SkinsShopPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"

namespace game::testing {
namespace {

using States = ShopUnlockCharItem::States;

// Drives the skins shop of the shipped scene through its buttons and checks the result on the
// soldier himself. Load must run first, since it fills player and skins, which other helpers read.
// OpenFromMenu returns the popup, and ExpectWearing then compares the stored skin index, the
// visual under the player, the gun it carries and the tile's state. Worn looks the visual up anew
// on each call, because a change of skin swaps the visual object.
class SkinsShopTest : public ShopTest {
protected:
    void Load() {
        player = LoadGameSceneToMenu();
        ASSERT_NE(player, nullptr);
        skins = Engine().ActiveScene().FindObjectOfType<SkinsShopManager>(true);
        ASSERT_NE(skins, nullptr);
    }
    /// Opens the skins shop the way a player does: the main menu's skins button.
    SkinsShopPopup* OpenFromMenu() {
        eng::GameObject* button =
            UIManager::Instance()->GameObject().Find("Canvas/MainMenuScreen/Root/SkinsButton");
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        button->GetComponent<eng::Button>()->Press();
        Step();
        // The cast gives null for another kind of popup as well as for none, so the caller's null
        // check covers both.
        return dynamic_cast<SkinsShopPopup*>(UIManager::Instance()->GetPopupManager()->GetOpenedPopup());
    }
    PlayerVisual* Worn() const { return player->GameObject().GetComponentInChildren<PlayerVisual>(false); }
    std::string WornName() const {
        PlayerVisual* visual = Worn();
        return visual ? visual->GameObject().Name() : "";
    }
    int SkinIndex() { return model->GetIntParam(GameParams::CurrentPlayerSkinType).Value(); }
    // Equipped objects that are not weapons are skipped, and a soldier without a visual gives an
    // empty list.
    std::vector<std::string> CarriedGuns() const {
        std::vector<std::string> names;
        PlayerVisual* visual = Worn();
        for (int i = 0; visual && i < visual->EquippedObjects().Count(); ++i)
            if (auto* weapon = dynamic_cast<WeaponBase*>(visual->EquippedObjects()[i]))
                names.push_back(weapon->Name());
        return names;
    }
    ShopUnlockCharItem* Tile(SkinsShopPopup& popup, const std::string& name) {
        for (const auto& tile : popup.Panels().at(0)->Items())
            if (tile->UnlockName() == name) return tile.Get();
        ADD_FAILURE() << "no tile " << name;
        return nullptr;
    }
    /// The soldier wears the skin named name, carries his gun, and the skin is its tile's choice.
    void ExpectWearing(SkinsShopPopup& popup, const std::string& name) {
        EXPECT_EQ(SkinIndex(), skins->SkinIndexOf(name));
        // rfind with start 0 can match at the very beginning only, so this is a prefix test: it
        // returns 0 for SoldierGreen with any suffix and npos for a name that starts differently.
        EXPECT_EQ(WornName().rfind(name, 0), 0u) << WornName();
        ASSERT_NE(Worn(), nullptr);
        EXPECT_EQ(Worn()->Actor().Value().Get(), player);
        // The whole list is compared, so a second rifle left over from the old look would fail as
        // well as a missing one.
        EXPECT_EQ(CarriedGuns(), std::vector<std::string>{"Rifle"}) << "a new look keeps the gun";
        EXPECT_EQ(Tile(popup, name)->State(), States::Chosen);
    }

    Player* player = nullptr;
    SkinsShopManager* skins = nullptr;
};

TEST_F(SkinsShopTest, BuyingAndTappingSkinsDressTheSoldierFromThePool) {
    BeaconGameConfig remote = BeaconGameConfig::Current();
    remote.shop_enabled = 1;  // as the shipped publisher serves it
    BeaconGameConfig::SetCurrent(remote);
    Load();
    SkinsShopPopup* popup = OpenFromMenu();
    ASSERT_NE(popup, nullptr) << "the skins button opens the skins shop";
    ASSERT_EQ(popup->PagesCount(), 1);
    ASSERT_EQ(popup->Panels()[0]->Items().size(), 3u);
    EXPECT_EQ(skins->SkinIndexOf("SoldierGreen"), 0) << "the shop lists the skins in the soldier's order";
    EXPECT_EQ(skins->SkinIndexOf("SoldierNavy"), 1);
    EXPECT_EQ(skins->SkinIndexOf("SoldierDesert"), 2);
    EXPECT_TRUE(model->IsWeaponUnlocked("SoldierGreen")) << "the skin a new player wears is owned";
    EXPECT_EQ(Tile(*popup, "SoldierNavy")->State(), States::Locked);
    ExpectWearing(*popup, "SoldierGreen");
    // Kept to compare with later: a look taken off is pooled, not destroyed, so the pointer stays
    // good.
    PlayerVisual* green = Worn();

    SetSoft(500);
    popup->UnlockButton()->Press();
    Step();
    // The test accepts either skin that is still for sale. An index other than 1 reads as desert
    // here, so the next line rules out 0, the case where nothing was bought.
    const std::string bought = SkinIndex() == 1 ? "SoldierNavy" : "SoldierDesert";
    ASSERT_NE(SkinIndex(), 0) << "a skin was bought and put on";
    EXPECT_EQ(Soft(), 0);
    ExpectWearing(*popup, bought);
    EXPECT_EQ(Tile(*popup, "SoldierGreen")->State(), States::Unlocked);
    EXPECT_TRUE(green->IsIdleInPool()) << "the look taken off went back to its pool";
    EXPECT_EQ(model->GetStringParam(GameParams::CurrentWeapon).Value(), "Rifle") << "a skin is not a gun";
    PlayerVisual* boughtVisual = Worn();

    // The wallet is empty at this point, so putting on an owned skin has to work without paying.
    Tile(*popup, "SoldierGreen")->OnPressed();
    Step();
    ExpectWearing(*popup, "SoldierGreen");
    EXPECT_EQ(Worn(), green) << "the same look, rented again from its pool";
    EXPECT_TRUE(boughtVisual->IsIdleInPool());
    Tile(*popup, bought)->OnPressed();
    Step();
    ExpectWearing(*popup, bought);
    EXPECT_EQ(Worn(), boughtVisual);

    // One skin is left for sale, so whichever came first, this purchase completes the set.
    SetSoft(500);
    popup->UnlockButton()->Press();
    Step();
    EXPECT_EQ(Soft(), 0);
    EXPECT_TRUE(model->IsWeaponUnlocked("SoldierNavy") && model->IsWeaponUnlocked("SoldierDesert"));
    // Refilled with the price of a skin, so that the button is off because nothing is left, not
    // for want of money.
    SetSoft(500);
    Step();
    EXPECT_FALSE(popup->UnlockButton()->IsInteractable()) << "a sold-out page cannot be bought";
    {
        eng::LogCapture log;
        // Called directly, as the button is off: the manager itself must return an empty id, warn
        // once and leave the 500 alone.
        EXPECT_EQ(skins->BuyNewItem(0), "");
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "You don't have items to Unlock!"), 1);
    }
    EXPECT_EQ(Soft(), 500) << "nothing left to sell costs nothing";
}

}  // namespace
}  // namespace game::testing
