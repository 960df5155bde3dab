// The shop popup over the shipped UI and the shipped weapons: pages and tiles, paging by arrows
// and swipes, buying, the soft-for-video button, and a shop with nothing to sell.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModelView.h"
#include "game/shop/PageIndicator.h"
#include "game/shop/RewardedVideoWait.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopUnlockCharItem.h"
#include "game/shop/WeaponsShopPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"

namespace game::testing {
namespace {

using States = ShopUnlockCharItem::States;

// Opens the popup through the real popup manager and gives the tests short ways to reach a tile,
// wait out a page movement and read the page dots. The tests build the shop first, then call Open.
class ShopPopupTest : public ShopTest {
protected:
    // Reaches the main menu before asking for the popup, then runs one more frame so the popup has
    // been updated before it is inspected. The result may be null, so callers assert on it first.
    WeaponsShopPopup* Open() {
        EXPECT_TRUE(RunUntil(GameStates::MainMenu));
        Step();
        auto* popup = UIManager::Instance()->GetPopupManager()->ShowPopup<WeaponsShopPopup>();
        Step();
        return popup;
    }
    // A page or index out of range throws through at(); a panel that no longer exists gives null.
    ShopUnlockCharItem* Tile(WeaponsShopPopup& popup, int page, int index) {
        ShopPanel* panel = popup.Panels().at(page).Get();
        return panel ? panel->Items().at(index).Get() : nullptr;
    }
    /// Lets a running stick finish.
    void Settle(WeaponsShopPopup& popup) {
        // Stops after 120 frames, so a movement that does not end shows up as a failed check in
        // the test and not as a hang.
        for (int i = 0; i < 120 && popup.IsSticking(); ++i)
            Step();
    }
    // Gives the id of the one active dot, -1 if none is active and -2 if several are, so comparing
    // with a page number also proves that no other dot is lit.
    int ActiveDot(WeaponsShopPopup& popup) {
        int active = -1;
        for (const auto& dot : popup.PageIndicators())
            if (dot->IsActive()) active = active == -1 ? dot->Id() : -2;
        return active;
    }
};

TEST_F(ShopPopupTest, PagesOfTilesWithTheFirstGunChosenAndTheRestLocked) {
    BuildShopWithUi();
    WeaponsShopPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->PagesCount(), 3);
    EXPECT_EQ(popup->Panels()[0]->Items().size(), 4u);
    EXPECT_EQ(popup->Panels()[2]->Items().size(), 2u);
    EXPECT_EQ(Tile(*popup, 0, 0)->UnlockName(), "Rifle");
    EXPECT_EQ(Tile(*popup, 0, 0)->State(), States::Chosen);
    EXPECT_EQ(Tile(*popup, 0, 1)->State(), States::Locked);
    // Each state has its own root object under the tile, and only the root of the current state
    // may be showing.
    EXPECT_TRUE(Tile(*popup, 0, 0)->RootOf(States::Chosen)->ActiveSelf());
    EXPECT_FALSE(Tile(*popup, 0, 0)->RootOf(States::Locked)->ActiveSelf());
    // Each tile carries its gun's own model, drawn by the tile and not by the scene's cameras.
    auto* view = Tile(*popup, 0, 1)->RootOf(States::Locked)->GetComponent<eng::UiModelView>();
    ASSERT_NE(view, nullptr);
    const auto renderers = view->ModelRenderers();
    EXPECT_GE(renderers.size(), 4u);
    for (eng::Renderer* renderer : renderers)
        EXPECT_TRUE(renderer->DrawnOffscreen());
    EXPECT_EQ(ActiveDot(*popup), 0);
    EXPECT_EQ(popup->PageIndicators().size(), 3u);
    auto* price = popup->GameObject().Find("Visual/Panel/BuyButton/Price/Value")->GetComponent<eng::Text>();
    EXPECT_EQ(price->GetText(), "500");
}

TEST_F(ShopPopupTest, ArrowsAndSwipesStickToTheWrappedPage) {
    BuildShopWithUi();
    WeaponsShopPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // From page 0 of 3 a step of -1 wraps to page 2, whose scroll position is 2/2 = 1.
    popup->ListPanel(-1);
    Settle(*popup);
    EXPECT_EQ(popup->ActiveScreenId().Value(), 2) << "left of the first page is the last";
    EXPECT_EQ(ActiveDot(*popup), 2);
    EXPECT_FLOAT_EQ(popup->PanelsScrollRect()->HorizontalNormalizedPosition(), 1);
    auto* price = popup->GameObject().Find("Visual/Panel/BuyButton/Price/Value")->GetComponent<eng::Text>();
    // The price label follows the active page: 500 on the first page, 2000 on the third.
    EXPECT_EQ(price->GetText(), "2000");
    popup->ListPanel(1);
    Settle(*popup);
    EXPECT_EQ(popup->ActiveScreenId().Value(), 0) << "right of the last page is the first";

    // A fast release toward the next page, then a slow one that falls back.
    eng::ScrollRect* scroll = popup->PanelsScrollRect();
    // Negative velocity heads for the next page, so from page 0 the target is 1. The target is
    // read before settling, since it is chosen at the release.
    scroll->SetVelocity({-500, 0});
    popup->OnDragEnd();
    EXPECT_EQ(popup->StickTarget(), 1);
    Settle(*popup);
    EXPECT_EQ(popup->ActiveScreenId().Value(), 1);
    // With three pages, 0.6 * 2 = 1.2 rounds to page 1. The release is too slow to turn a page, so
    // the view returns to that page's position, 0.5.
    scroll->SetNormalizedPosition({0.6f, 1});
    scroll->SetVelocity({3, 0});
    popup->OnDragEnd();
    Settle(*popup);
    EXPECT_EQ(popup->ActiveScreenId().Value(), 1);
    EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0.5f);
}

// The balance equals the first page's price, so the button starts enabled. The purchase leaves 0,
// which no longer covers the next gun, and the button must turn off and dim.
TEST_F(ShopPopupTest, BuyingWithExactlyThePriceEquipsTheGunAndDisablesTheButton) {
    BuildShopWithUi();
    SetSoft(500);
    WeaponsShopPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    auto* group = popup->GameObject().Find("Visual/Panel/BuyButton")->GetComponent<eng::CanvasGroup>();
    EXPECT_TRUE(popup->UnlockButton()->Interactable());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    popup->UnlockButton()->Press();
    // The test does not assume which gun is sold; it reads the name from the current weapon, which
    // the purchase has just changed.
    const std::string bought = model->GetStringParam(GameParams::CurrentWeapon).Value();
    EXPECT_NE(bought, "Rifle");
    EXPECT_TRUE(model->IsWeaponUnlocked(bought));
    EXPECT_EQ(Soft(), 0);
    EXPECT_FALSE(popup->UnlockButton()->Interactable());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.4f);
    // Equipping the new gun moves the Chosen state to its tile, and the former one drops back to
    // Unlocked, not Locked.
    for (const auto& tile : popup->Panels()[0]->Items()) {
        if (tile->UnlockName() == bought) EXPECT_EQ(tile->State(), States::Chosen);
        if (tile->UnlockName() == "Rifle") EXPECT_EQ(tile->State(), States::Unlocked);
    }
    // Tapping the old gun equips it again.
    Tile(*popup, 0, 0)->OnPressed();
    EXPECT_EQ(model->GetStringParam(GameParams::CurrentWeapon).Value(), "Rifle");
    EXPECT_EQ(Tile(*popup, 0, 0)->State(), States::Chosen);
    // A locked tile does nothing.
    for (const auto& tile : popup->Panels()[1]->Items())
        tile->OnPressed();
    EXPECT_EQ(model->GetStringParam(GameParams::CurrentWeapon).Value(), "Rifle");
}

TEST_F(ShopPopupTest, AShopWithNoPagesIgnoresPagingAndCannotBuy) {
    BuildShopWithUi();
    // The fixture's own configuration has no items here, and it replaces the shipped one before
    // the popup opens and builds its pages.
    shop->SetConfig(eng::AssetRef<ShopManagerConfig>("empty", &shopConfig));
    // More than enough money, so the disabled button can be explained only by the lack of goods.
    SetSoft(100000);
    WeaponsShopPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PagesCount(), 0);
    // With no pages there is nothing to wrap around or stick to: each paging call has to return
    // without starting a movement, and the active page stays 0.
    popup->ListPanel(1);
    popup->ListPanel(-1);
    popup->OnDragEnd();
    EXPECT_FALSE(popup->IsSticking());
    EXPECT_EQ(popup->ActiveScreenId().Value(), 0);
    EXPECT_FALSE(popup->UnlockButton()->Interactable());
    // Pressing the disabled button must have no effect, as the unchanged balance shows.
    popup->UnlockButton()->Press();
    EXPECT_EQ(Soft(), 100000);
    EXPECT_FALSE(popup->GameObject().Find("Visual/Panel/LeftArrow")->ActiveSelf()) << "arrows hidden";
}

// A rewarded video on the popup's own placement: watched, it grants and banks; closed early, it
// grants nothing; either way the button comes back and waits until that placement has loaded again.
TEST_F(ShopPopupTest, SoftForAVideoGrantsBanksAndWaitsForTheNextVideo) {
    BuildShopWithUi();
    // The videos are loaded before the popup opens, so the check made on opening finds the
    // placement ready and the button enabled.
    LoadAds();
    WeaponsShopPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    RewardedVideoWait* wait = popup->SoftForAdsWait();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->Placement(), popup->SoftForAdsPlacement()) << "opening checks the button's own placement";
    EXPECT_TRUE(popup->SoftForAdsButton()->Enabled());
    manager->AddSessionSoft(40);  // uncollected soft of the session is banked with the reward
    const int before = Soft();

    popup->SoftForAdsButton()->Press();
    EXPECT_TRUE(popup->IsProcessing());
    EXPECT_FALSE(popup->SoftForAdsButton()->GameObject().ActiveSelf());
    popup->SoftForAdsButton()->Press();  // hidden and busy: nothing more
    ASSERT_NE(publisher->CurrentAd(), nullptr);
    // The fixture sets a rewarded video to one second of the frame clock; the bound keeps the test
    // finite if it does not end.
    for (int i = 0; i < 200 && publisher->CurrentAd(); ++i)
        Step();
    Step(2);
    // 300 is the reward and 40 the banked session soft, whose counter must go back to 0 so that it
    // cannot be banked twice.
    EXPECT_EQ(Soft(), before + 300 + 40);
    EXPECT_EQ(model->GetIntParam(GameParams::SoftSessionCount).Value(), 0);
    EXPECT_FALSE(popup->IsProcessing());
    EXPECT_TRUE(popup->SoftForAdsButton()->GameObject().ActiveSelf());
    ASSERT_FALSE(analytics->events.empty());
    bool tracked = false;
    // Searches all events because others may have been recorded before or after this one. The
    // amount reported is the reward of 300 alone, without the 40 of the session.
    for (const auto& e : analytics->events)
        tracked |=
            e.name == "SoftIncome" && e.Param("amount") == "300" && e.Param("place") == "WeaponsShopPopup";
    EXPECT_TRUE(tracked);
    // The placement reloads: the button waits in its loading look, then becomes ready.
    EXPECT_TRUE(wait->IsWaiting());
    EXPECT_FALSE(popup->SoftForAdsButton()->Enabled());
    EXPECT_TRUE(popup->GameObject().Find("Visual/Panel/AdsButton/Loading")->ActiveSelf());
    EXPECT_TRUE(publisher->IsRewardedAvailable("ad_rewarded_skinoffer")) << "other placements stay loaded";
    // The next video takes the publisher's load delay of one second, during which the wait keeps
    // polling the placement.
    for (int i = 0; i < 200 && wait->IsWaiting(); ++i)
        Step();
    EXPECT_FALSE(wait->IsWaiting());
    EXPECT_TRUE(popup->SoftForAdsButton()->Enabled());
    EXPECT_TRUE(popup->GameObject().Find("Visual/Panel/AdsButton/Ready")->ActiveSelf());

    // Closed early: nothing is granted.
    const int after = Soft();
    // The button was seen ready just above, which this second video needs in order to start.
    popup->SoftForAdsButton()->Press();
    ASSERT_NE(publisher->CurrentAd(), nullptr);
    // Ends the video before its second has run, through the overlay itself, so the popup learns of
    // it as it would from a player.
    publisher->CurrentAd()->Close();
    Step(3);
    EXPECT_EQ(Soft(), after);
    EXPECT_FALSE(popup->IsProcessing());
    EXPECT_TRUE(popup->SoftForAdsButton()->GameObject().ActiveSelf());
}

// The reward must not depend on the popup being alive, since it is closed while the video still
// plays. The popup pointer is not used after the close.
TEST_F(ShopPopupTest, AVideoThatEndsAfterThePopupClosedStillGrantsTheReward) {
    BuildShopWithUi();
    LoadAds();
    WeaponsShopPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int before = Soft();
    popup->SoftForAdsButton()->Press();
    ASSERT_NE(publisher->CurrentAd(), nullptr);
    UIManager::Instance()->GetPopupManager()->CloseCurrentPopup();
    Step();
    // The video goes on running with the popup closed, and the reward is due when it ends.
    for (int i = 0; i < 200 && publisher->CurrentAd(); ++i)
        Step();
    Step(2);
    EXPECT_EQ(Soft(), before + 300);
}

TEST_F(ShopPopupTest, AReadyPlacementStopsTheWaitForAnother) {
    BuildShopWithUi();
    // LoadAds has not been called, so the placement may still be loading when the popup opens.
    WeaponsShopPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    RewardedVideoWait* wait = popup->SoftForAdsWait();
    // Before the videos load the button waits.
    wait->CheckPlacement("ad_rewarded_shopsoft");
    // Conditional, because the frames spent reaching the menu may already have loaded the video,
    // in which case there is nothing to wait for.
    if (!publisher->IsRewardedAvailable("ad_rewarded_shopsoft")) EXPECT_TRUE(wait->IsWaiting());
    LoadAds();
    // The first check may have left a wait on the other placement. Checking a loaded one has to
    // end that wait and enable the button, so that one wait exists at a time.
    wait->CheckPlacement("ad_rewarded_skinoffer");
    EXPECT_FALSE(wait->IsWaiting()) << "the older wait must not keep polling";
    EXPECT_TRUE(popup->SoftForAdsButton()->Enabled());
    // Hiding the button stops the polling; showing it again waits for the next check.
    wait->SetButtonState(false);
    // Deactivated after the button was set to not ready, the state in which polling could
    // otherwise go on behind a hidden button.
    popup->SoftForAdsButton()->GameObject().SetActive(false);
    EXPECT_FALSE(wait->IsWaiting());
}

}  // namespace
}  // namespace game::testing
