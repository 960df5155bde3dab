// The flying currency: how an amount splits into icons, what each icon books as it lands, the
// settle timer, where the icons fly, and that nothing is left once they have landed.
#include <gtest/gtest.h>

#include "UiSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/input/MovingPointsController.h"
#include "game/ui/CurrencyCounter.h"

namespace game::testing {
namespace {

// Builds a small canvas by hand instead of the real UI tree, so the number of icons, their timing
// and their target are known exactly. Giving `Build` the same minimum and maximum fixes the icon
// count whatever the amount.
class MovingPointsControllerTest : public UiSceneTest {
protected:
    /// A canvas with the controller (pieces between minPieces and maxPieces over 1..100 soft)
    /// and its fallback target at (900, 1700).
    void Build(int minPieces, int maxPieces) {
        BuildSession();
        canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::RectTransform>();
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* points = eng::GameObject::Create("Points", &canvas->Transform());
        auto* rect = points->AddComponent<eng::RectTransform>();
        rect->Stretch();
        eng::GameObject* target = eng::GameObject::Create("Target", &points->Transform());
        auto* targetRect = target->AddComponent<eng::RectTransform>();
        // With both anchors on one corner, the anchored position is a plain offset from that
        // corner, so the tests can compare the destination with 900 and 1700 directly.
        targetRect->SetAnchors({0, 0}, {0, 0});
        targetRect->SetAnchoredPosition({900, 1700});
        controller = points->AddComponent<MovingPointsController>();
        // Soft is the one currency set up here. Keys are left out on purpose of the tests: one of
        // them checks what happens to a currency with no settings.
        CurrencySettings soft;
        soft.CurrencyType = CurrencyType::Soft;
        soft.CurrencyMovingPointTemplate = eng::AssetRef<eng::GameObject>(
            "templates/ui/widgets/CoinPoint", assets->GetTemplate("templates/ui/widgets/CoinPoint"));
        soft.CollectParams.piecesCountSettings.PiecesCountRange = {minPieces, maxPieces};
        soft.CollectParams.piecesCountSettings.SoftCountRange = {1, 100};
        // An icon needs at most 0.1 + 0.1 + 0.2 = 0.4 s from these three values, well inside the
        // 0.8 s that `Land` runs.
        soft.CollectParams.FuzzDuration = 0.1f;
        soft.CollectParams.MaxDelayBeforeFly = 0.1f;
        soft.CollectParams.FlyDuration = 0.2f;
        // The fields are filled in before the first step, so the controller has its settings,
        // parent and fallback target when frames start to run.
        SetField(*controller, "_currencySettings", std::vector<CurrencySettings>{soft});
        SetField(*controller, "_coinMovingPointParent", eng::Ref<eng::RectTransform>(rect));
        SetField(*controller, "_movingPointsTargetRect", eng::Ref<eng::RectTransform>(targetRect));
        Step();
    }
    /// A soft counter on the canvas whose landing spot is at (x, y).
    CurrencyCounter* AddCounter(float x, float y) {
        eng::GameObject* object = eng::GameObject::Create("Counter", &canvas->Transform());
        object->AddComponent<eng::RectTransform>();
        eng::GameObject* visual = eng::GameObject::Create("Visual", &object->Transform());
        auto* spot = visual->AddComponent<eng::RectTransform>();
        spot->SetAnchors({0, 0}, {0, 0});
        auto* counter = object->AddComponent<CurrencyCounter>();
        // One object serves as both the visual root and the landing spot, so moving it to (x, y)
        // fixes where icons should arrive.
        SetField(*counter, "_visualRoot", eng::Ref<eng::GameObject>(visual));
        SetField(*counter, "_targetRect", eng::Ref<eng::GameObject>(visual));
        visual->Transform().SetPosition({x, y, 0});
        return counter;
    }
    // The player's booked soft currency. `Pool` is the amount collected in the session and not
    // booked yet; landing icons and the settle timer move currency from there to here.
    int Soft() { return model->GetIntParam(GameParams::SoftCount).Value(); }
    int Pool() { return model->GetIntParam(GameParams::SoftSessionCount).Value(); }
    // By default 10 soft from the middle of the view. Those 10 are the base of the shares in the
    // tests: three icons carry 4 each.
    void Fly(const eng::Vector2& viewport = {0.5f, 0.5f}, int amount = 10) {
        controller->CreateMovingPointsViewportPos(amount, viewport, CurrencyType::Soft);
    }
    // Runs 40 * 0.02 = 0.8 s: long enough for icons to land and too short for the settle timer,
    // which the timer test shows still waiting after 1.2 s.
    void Land() { Step(40, 0.02f); }

    eng::GameObject* canvas = nullptr;
    MovingPointsController* controller = nullptr;
};

TEST(MovingPointsShareTest, EachIconCarriesTheAmountOverTheIconsRoundedUp) {
    struct Case {
        int amount, pieces, share;
    };
    // 10 over 3 is 3.33 and becomes 4; 100 over 7 is 14.3 and becomes 15. Rounding up means the
    // icons together may carry more than the amount, so booking has to be limited elsewhere. A
    // piece count of zero or less gives 0 instead of a division.
    const Case cases[] = {{10, 3, 4}, {12, 12, 1}, {1, 12, 1},  {0, 3, 0},
                          {10, 0, 0}, {10, -2, 0}, {100, 7, 15}};
    for (const Case& c : cases)
        EXPECT_EQ(MovingPointsController::PointShare(c.amount, c.pieces), c.share)
            << c.amount << " over " << c.pieces;
}

TEST_F(MovingPointsControllerTest, IconsBookTheirSharesButNeverMoreThanThePoolHolds) {
    Build(3, 3);
    // The pool is set below what three icons of 4 could carry: the first books 4, the second the
    // remaining 2, the third nothing.
    manager->AddSessionSoft(6);
    Fly();
    EXPECT_EQ(controller->MovingPointsCount(), 3u);
    Land();
    EXPECT_EQ(Soft(), 6) << "three icons of 4 may move 12, but the pool held 6";
    EXPECT_EQ(Pool(), 0);
    EXPECT_EQ(controller->MovingPointsCount(), 0u) << "landed icons are dropped";
    EXPECT_EQ(canvas->Find("Points")->Transform().ChildCount(), 1) << "only the fallback target is left";

    manager->AddSessionSoft(20);
    Fly();
    Land();
    EXPECT_EQ(Soft(), 6 + 12) << "the three icons moved 4 each";
    EXPECT_EQ(Pool(), 8);
    // Contrast with the icons, which take what is left: the timer books its whole amount or
    // nothing.
    Step(100, 0.02f);  // the settle timer asks for 10 and the pool holds only 8: nothing
    EXPECT_EQ(Pool(), 8);
}

// With a piece range of 0 to 0 nothing flies, so the booking can come from the settle timer alone.
// 110 steps of 0.02 s are 2.2 s, enough for it to run out.
TEST_F(MovingPointsControllerTest, NoIconsStillSettlesAndAnUnknownCurrencyShowsNothing) {
    Build(0, 0);
    manager->AddSessionSoft(10);
    Fly();
    EXPECT_EQ(controller->MovingPointsCount(), 0u);
    EXPECT_TRUE(controller->HasPendingSettle());
    Step(110, 0.02f);
    EXPECT_EQ(Soft(), 10) << "the booking still happens";
    EXPECT_EQ(Pool(), 0);

    // The pending timer has already run out here, so this call is checked for its icons alone.
    controller->CreateMovingPointsViewportPos(3, {0.5f, 0.5f}, CurrencyType::Key);
    EXPECT_EQ(controller->MovingPointsCount(), 0u) << "keys have no icon here: none, and no coin either";
}

// The amounts differ so the result tells which timer ran: the first would book 10, the second 5.
// At the end 5 are booked and 15 - 5 = 10 stay in the pool.
TEST_F(MovingPointsControllerTest, ASecondCallCancelsTheFirstSettleTimer) {
    Build(0, 0);
    manager->AddSessionSoft(15);
    Fly({0.5f, 0.5f}, 10);
    Step(50, 0.02f);
    Fly({0.5f, 0.5f}, 5);
    Step(60, 0.02f);  // 2.2 s after the first call, 1.2 s after the second
    EXPECT_EQ(Soft(), 0) << "the first call's timer was cancelled";
    // Now 2.4 s after the second call, so its own timer has run out, counted from that call and
    // not from the first.
    Step(60, 0.02f);
    EXPECT_EQ(Soft(), 5);
    EXPECT_EQ(Pool(), 10);
}

// Nothing is put into the pool, so this is purely about the target. The destination is read right
// after each call with no step between, which means it is chosen when the icons are created. A
// counter is used only while it is both active and enabled.
TEST_F(MovingPointsControllerTest, IconsFlyToTheShownCounterElseToTheFallback) {
    Build(2, 2);
    Fly();
    EXPECT_EQ(controller->LastDestination().x, 900);
    EXPECT_EQ(controller->LastDestination().y, 1700);
    CurrencyCounter* counter = AddCounter(300, 1800);
    Fly();
    EXPECT_EQ(controller->LastDestination().x, 300);
    EXPECT_EQ(controller->LastDestination().y, 1800);
    counter->GameObject().SetActive(false);  // its screen is hidden
    Fly();
    EXPECT_EQ(controller->LastDestination().x, 900) << "a hidden counter does not attract icons";
    counter->GameObject().SetActive(true);
    counter->SetIsEnabled(false);
    Fly();
    EXPECT_EQ(controller->LastDestination().x, 900) << "nor does a disabled one";
    // Icons from four calls, two each, are still around here; one landing period must clear them
    // wherever they were sent.
    Land();
    EXPECT_EQ(controller->MovingPointsCount(), 0u);
}

// The other way icons are created: the amount is booked by the session itself, so the icons must
// not book it again. The last argument decides whether icons fly, and the key pickup with false
// still books its 2 keys.
TEST_F(MovingPointsControllerTest, CollectCurrencyBooksAtOnceAndFliesFromThePickup) {
    Build(4, 4);
    manager->CollectCurrency(25, {0, 0, 0}, CurrencyType::Soft, true);
    EXPECT_EQ(Soft(), 25) << "booked at once";
    EXPECT_EQ(controller->MovingPointsCount(), 4u);
    manager->CollectCurrency(2, {0, 0, 0}, CurrencyType::Key, false);
    EXPECT_EQ(model->GetIntParam(GameParams::KeysCount).Value(), 2);
    Land();
    EXPECT_EQ(Soft(), 25) << "the icons were only a picture";
    EXPECT_EQ(controller->MovingPointsCount(), 0u);
}

}  // namespace
}  // namespace game::testing
