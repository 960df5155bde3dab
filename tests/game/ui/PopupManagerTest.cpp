// The popup stack: opening by type, the top popup reused, closing the top, closing with a
// delay, a missing template, and the popups the main-menu state opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GearPopup.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/MissionsPopup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SquadPopup.h"

namespace game::testing {
namespace {

// Runs the popup manager on templates made in code, with two popup types that differ in their
// closing delay. `MissionsPopup` gets no template, which the tests use as the unknown type.
class PopupStackTest : public UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        BuildSession();
        // The popup manager follows the menu state from its start, so the menu has to be in the
        // scene before the first step.
        eng::GameObject::Create("Menu")->AddComponent<MainMenuManager>();
        // Gear closes 0.5 s after its button is pressed, Squad without a delay, so the tests can
        // pick the behaviour by the type they open.
        gear = MakeTemplate<GearPopup>("GearPopup", 0.5f);
        squad = MakeTemplate<SquadPopup>("SquadPopup", 0);
        // The config holds plain pointers into the two prototypes, which the fixture owns; they
        // have to stay alive as long as popups can be opened.
        popupConfig.PopupTemplates = {{"gear", gear.get()}, {"squad", squad.get()}};
        // Squad has a template but no menu state here. The last test relies on that difference.
        popupConfig.StatePopups = {{MainMenuStates::GearHead, {"gear", gear.get()}}};

        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        eng::GameObject* holder = eng::GameObject::Create("Popups", &canvas->Transform());
        // Adding the component to an inactive object holds back its activation until the config
        // field is set; switching the holder on afterwards lets the manager wake up with its
        // config in place.
        holder->SetActive(false);
        popups = holder->AddComponent<PopupManager>();
        SetField(*popups, "_config", eng::AssetRef<PopupManagerConfig>("popups", &popupConfig));
        holder->SetActive(true);
        popups->OnPopupOpened().Subscribe([this](const PopupType& t) { opened.push_back(t); }).AddTo(subs);
        popups->OnPopupClosed().Subscribe([this](const PopupType& t) { closed.push_back(t); }).AddTo(subs);
        Step();  // the manager starts and follows the menu state
    }
    void TearDown() override {
        // The callbacks capture the fixture and write to its vectors, so they are removed before
        // the base class takes the scene down.
        subs.Clear();
        UiSceneTest::TearDown();
    }

    /// A detached popup prototype with a close button and a visual root.
    template <class T>
    std::unique_ptr<eng::GameObject> MakeTemplate(const std::string& name, float closeDelay) {
        // The prototype is kept out of the scene and owned by the returned pointer, so the popup
        // in it is not found as an open one.
        auto prototype = eng::GameObject::CreateDetached(name);
        eng::RectTransform::Of(*prototype).Stretch();
        eng::GameObject* visual = eng::GameObject::Create("Visual", &prototype->Transform());
        eng::GameObject* close = eng::GameObject::Create("Close", &visual->Transform());
        auto* button = close->AddComponent<eng::Button>();
        auto* popup = prototype->AddComponent<T>();
        SetField(*popup, "_visualRoot", eng::Ref<eng::GameObject>(visual));
        SetField(*popup, "_closeButton", eng::Ref<eng::Button>(button));
        SetField(*popup, "_delayBeforeClosing", closeDelay);
        return prototype;
    }
    static void PressClose(PopupBase& popup) { popup.CloseButton()->Press(); }
    // The open popups from bottom to top; the newest is last.
    std::vector<PopupBase*> Stack() const { return popups->OpenPopups(); }

    std::unique_ptr<eng::GameObject> gear, squad;
    PopupManagerConfig popupConfig;
    PopupManager* popups = nullptr;
    std::vector<PopupType> opened, closed;
    eng::SubscriptionGroup subs;
};

// The second call must have no side effects: same pointer, one entry in the stack, one opened
// event and one screen reported to analytics.
TEST_F(PopupStackTest, ShowingTheTypeOnTopReturnsTheOpenOne) {
    auto* first = popups->ShowPopup<GearPopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpened());
    EXPECT_TRUE(first->IsInputAvailable());
    EXPECT_EQ(first->GameObject().Transform().Parent(), &popups->Transform());
    EXPECT_EQ(popups->ShowPopup<GearPopup>(), first);
    EXPECT_EQ(Stack(), std::vector<PopupBase*>{first});
    EXPECT_EQ(opened, std::vector<PopupType>{typeid(GearPopup)}) << "no second opening";
    EXPECT_EQ(Screens(), std::vector<std::string>{"GearPopup"});
}

// Reuse looks at the top of the stack only. With Squad above the first Gear, asking for Gear again
// makes a second instance, so one type can be open twice.
TEST_F(PopupStackTest, NewTypesStackAndCloseFromTheTop) {
    auto* g = popups->ShowPopup<GearPopup>();
    auto* s = popups->ShowPopup<SquadPopup>();
    auto* g2 = popups->ShowPopup<GearPopup>();  // not on top: a second Gear popup
    ASSERT_TRUE(g && s && g2);
    EXPECT_NE(g, g2);
    EXPECT_EQ(Stack(), (std::vector<PopupBase*>{g, s, g2}));
    EXPECT_TRUE(popups->IsPopupIsOpened(typeid(SquadPopup)));
    EXPECT_FALSE(popups->IsPopupIsOpened(typeid(MissionsPopup)));

    int closeActions = 0;
    g2->AddInCloseAction([&] { ++closeActions; });
    // A raw pointer would dangle once the popup is destroyed. This reference turns false instead,
    // so `g2` must not be used after the close.
    const eng::Ref<eng::GameObject> topObject(&g2->GameObject());
    popups->CloseCurrentPopup();
    EXPECT_EQ(closeActions, 1);
    EXPECT_FALSE(topObject) << "a closed popup is destroyed";
    EXPECT_EQ(popups->GetOpenedPopup(), s);
    popups->CloseCurrentPopup();
    popups->CloseCurrentPopup();
    popups->CloseCurrentPopup();  // empty: nothing
    EXPECT_FALSE(popups->IsAnyPopupOpened());
    EXPECT_EQ(closed, (std::vector<PopupType>{typeid(GearPopup), typeid(SquadPopup), typeid(GearPopup)}));
}

// Callers have to be ready for null here. The opened event goes out even though nothing was
// opened, so a listener cannot take it as proof that a popup exists.
TEST_F(PopupStackTest, TypeWithoutTemplateIsAnErrorButStillAnnounced) {
    eng::LogCapture log;
    EXPECT_EQ(popups->ShowPopup<MissionsPopup>(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't find popup: MissionsPopup"), 1);
    EXPECT_FALSE(popups->IsAnyPopupOpened());
    EXPECT_EQ(opened, std::vector<PopupType>{typeid(MissionsPopup)});
}

TEST_F(PopupStackTest, ClosePressedTwiceClosesOnce) {
    auto* s = popups->ShowPopup<SquadPopup>();  // no delay
    popups->ShowPopup<GearPopup>();
    // Gear is already on top, so this returns the same popup and the stack is Squad, Gear. If a
    // second one had been made, the stack check at the end would find a Gear left over.
    auto* g = popups->ShowPopup<GearPopup>();
    ASSERT_TRUE(s && g);
    PressClose(*g);
    EXPECT_FALSE(g->IsInputAvailable()) << "no input while the close delay runs";
    EXPECT_TRUE(g->IsOpened());
    // Pressed again during the 0.5 s delay. Were this press to count as a second close, it could
    // take away the Squad popup underneath or report another closing.
    PressClose(*g);
    Step(30);  // 0.6 s
    EXPECT_EQ(Stack(), std::vector<PopupBase*>{s});
    EXPECT_EQ(closed, std::vector<PopupType>{typeid(GearPopup)});
}

// The delayed close belongs to the popup whose button was pressed, even when another popup
// was opened above it meanwhile.
TEST_F(PopupStackTest, DelayedCloseClosesItselfWhereverItIs) {
    auto* g = popups->ShowPopup<GearPopup>();
    ASSERT_NE(g, nullptr);
    PressClose(*g);
    // Held by a reference and not a raw pointer, because the failure looked for is this popup
    // being destroyed; the reference can then be tested safely.
    const eng::Ref<PopupBase> s(popups->ShowPopup<SquadPopup>());
    ASSERT_TRUE(s);
    // After 0.6 s the 0.5 s delay is over. Gear is now at the bottom of the stack, so a close that
    // simply took the top would remove Squad instead.
    Step(30);
    ASSERT_TRUE(s) << "the popup opened above must stay";
    EXPECT_EQ(Stack(), std::vector<PopupBase*>{s.Get()});
    EXPECT_TRUE(s->IsInputAvailable());
    EXPECT_EQ(closed, std::vector<PopupType>{typeid(GearPopup)});
}

TEST_F(PopupStackTest, TheMenuStateOpensItsPopupOnce) {
    MainMenuManager* menu = eng::Engine::Current()->ActiveScene().FindObjectOfType<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(popups->GetPopupTypeForState(MainMenuStates::GearHead), PopupType(typeid(GearPopup)));
    EXPECT_FALSE(popups->GetPopupTypeForState(MainMenuStates::Squad).has_value());

    // The popup is there as soon as the state has changed; no step is needed in between.
    menu->SwitchToState(MainMenuStates::GearHead);
    ASSERT_EQ(Stack().size(), 1u);
    // Puts Squad on top so that the next switch is a real check: with Gear still on top, a
    // repeated request would just return the open popup and go unnoticed. Here it would raise the
    // stack to 3.
    popups->ShowPopup<SquadPopup>();
    menu->SwitchToState(MainMenuStates::GearHead);  // already current: nobody hears it
    EXPECT_EQ(Stack().size(), 2u);
    // A state without a popup leaves the stack as it is: nothing is opened, and what is already
    // open is not closed.
    menu->SwitchToState(MainMenuStates::Squad);  // no popup for it
    EXPECT_EQ(Stack().size(), 2u);
}

}  // namespace
}  // namespace game::testing
