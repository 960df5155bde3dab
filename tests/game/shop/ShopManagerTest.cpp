// The purchase rules: page prices from the remote list, the unlock order within a page, what is
// and is not for sale, and what a restart keeps.
#include <gtest/gtest.h>

#include <set>

#include "ShopFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"

namespace game::testing {
namespace {

class ShopManagerTest : public ShopTest {
protected:
    // Compares whole entries, so the amounts inside a message such as 499/500 are checked too.
    bool Logged(const std::string& text) {
        for (const eng::LogEntry& entry : log.Entries())
            if (entry.text == text) return true;
        return false;
    }
    // A fixture member, so it captures from before the shop is built until the test ends.
    eng::LogCapture log;
    // The first item is the default weapon: it lives on a page of its own.
    void AddStarter() { AddItem("Starter", 3, 0); }
};

TEST_F(ShopManagerTest, PageCostsComeFromTheRemoteListAndAreNeverNegative) {
    struct Case {
        const char* prices;
        int page;
        int cost;
    };
    const Case cases[] = {
        {"500, 1000, 2000, 5000, 10000", 0, 500},
        {"500, 1000, 2000, 5000, 10000", 4, 10000},
        {"500, 1000, 2000, 5000, 10000", 5, 0},  // past the list: free
        {"500, 1000, 2000, 5000, 10000", -1, 0},
        {"250", 1, 0},
        {"-300, 200", 0, 0},  // a negative price would pay the buyer
        {"-300, 200", 1, 200},
    };
    for (const Case& c : cases) {
        // Sets the list anew for each row, because prices already read are cached in shopConfig.
        SetPrices(c.prices);
        EXPECT_EQ(shopConfig.GetUnlockCost(c.page), c.cost) << c.prices << " page " << c.page;
    }
}

// Three purchases at 500 take the balance from 2000 to 500. That would still pay for a fourth, so
// the refusal can come only from the page being sold out and not from a lack of money.
TEST_F(ShopManagerTest, BuysTheLowestPriorityFirstThenRunsOut) {
    AddStarter();
    AddItem("A", 0, 1);
    AddItem("B", 0, 1);
    AddItem("C", 0, 2);
    SetPrices("500");
    BuildShop();
    SetSoft(2000);
    // A set, because the order between items of equal priority is not fixed; the test requires
    // only that both are sold before C.
    std::set<std::string> firstTwo;
    firstTwo.insert(shop->BuyNewItem(0));
    firstTwo.insert(shop->BuyNewItem(0));
    EXPECT_EQ(firstTwo, (std::set<std::string>{"A", "B"})) << "the two priority-1 items, one each time";
    EXPECT_EQ(shop->BuyNewItem(0), "C");
    EXPECT_EQ(Soft(), 500);
    EXPECT_EQ(shop->BuyNewItem(0), "") << "sold out";
    EXPECT_TRUE(Logged("You don't have items to Unlock!"));
    EXPECT_EQ(Soft(), 500) << "a failed purchase costs nothing";
}

// Pins the comparison at its boundary with the same item: 499 against a price of 500 is refused
// and leaves balance and unlock state alone, while 500 is accepted and leaves 0.
TEST_F(ShopManagerTest, ABalanceEqualToThePriceBuysAndOneLessDoesNot) {
    AddStarter();
    AddItem("A", 0, 0);
    SetPrices("500");
    BuildShop();
    SetSoft(499);
    EXPECT_EQ(shop->BuyNewItem(0), "");
    EXPECT_TRUE(Logged("Not enough money! 499/500"));
    EXPECT_FALSE(model->IsWeaponUnlocked("A"));
    EXPECT_EQ(Soft(), 499);
    SetSoft(500);
    EXPECT_EQ(shop->BuyNewItem(0), "A");
    EXPECT_TRUE(model->IsWeaponUnlocked("A"));
    EXPECT_EQ(Soft(), 0);
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back().name, "ItemUnlock");
    EXPECT_EQ(analytics->events.back().Param("name"), "A") << "the purchase is reported";
}

// The list has one entry, so page 1 lies past its end and page 0 has the price -500. Both must
// cost 0, which lets an empty balance buy them and keeps it at 0.
TEST_F(ShopManagerTest, APagePastThePriceListIsFreeAndANegativePriceChargesNothing) {
    AddStarter();
    AddItem("Free", 1, 0);
    AddItem("Odd", 0, 0);
    SetPrices("-500");
    BuildShop();
    SetSoft(0);
    EXPECT_EQ(shop->BuyNewItem(1), "Free");
    EXPECT_EQ(shop->BuyNewItem(0), "Odd");
    EXPECT_EQ(Soft(), 0) << "a negative remote price must not pay the buyer";
}

// Hidden has priority 0 and would come first if it counted. Only Shown is sold, so one price of
// 100 leaves 900, and the second purchase finds nothing although Hidden is still locked.
TEST_F(ShopManagerTest, ItemsWithoutViewDataAreNotForSale) {
    AddStarter();
    AddItem("Hidden", 0, 0, /*noView=*/true);
    AddItem("Shown", 0, 1);
    SetPrices("100");
    BuildShop();
    SetSoft(1000);
    EXPECT_EQ(shop->BuyNewItem(0), "Shown") << "the lower priority of an unsellable item does not count";
    EXPECT_EQ(shop->BuyNewItem(0), "");
    EXPECT_FALSE(model->IsWeaponUnlocked("Hidden"));
    EXPECT_EQ(Soft(), 900);
}

TEST_F(ShopManagerTest, ARestartEquipsTheFirstItemAgainAndKeepsUnlocks) {
    AddStarter();
    AddItem("A", 0, 0);
    BuildShop();
    EXPECT_EQ(model->GetStringParam(GameParams::CurrentWeapon).Value(), "Starter");
    EXPECT_TRUE(model->IsWeaponUnlocked("Starter"));
    SetSoft(500);
    ASSERT_EQ(shop->BuyNewItem(0), "A");
    // Makes the bought gun the current one, so that finding Starter after the rebuild proves it
    // was equipped again and not just left in place.
    model->SetStringParam(GameParams::CurrentWeapon, "A");

    // A new game scene over the same stored settings.
    Engine().ActiveScene().DestroyAll();
    // The old shop is gone with its scene; BuildShop points the fixture's shop at the new one,
    // while shopConfig and the stored model carry over.
    Step();
    BuildShop();
    EXPECT_EQ(model->GetStringParam(GameParams::CurrentWeapon).Value(), "Starter");
    EXPECT_TRUE(model->IsWeaponUnlocked("A")) << "bought items stay bought";
}

TEST_F(ShopManagerTest, LooksItemsUpByNameAndCountsPages) {
    AddStarter();
    AddItem("A", 0, 0);
    BuildShop();
    ASSERT_NE(shop->GetShopItem("A"), nullptr);
    EXPECT_EQ(shop->GetShopItem("A")->ShopScreenId, 0);
    EXPECT_EQ(shop->GetShopItem("Nope"), nullptr);
    // Pages are counted up to the highest page number in use: Starter on page 3 gives 4, although
    // pages 1 and 2 hold no items.
    EXPECT_EQ(shopConfig.PagesCount(), 4);
    ShopManagerConfig empty;
    EXPECT_EQ(empty.PagesCount(), 0);
    EXPECT_TRUE(empty.GetShopItems().empty());
}

}  // namespace
}  // namespace game::testing
