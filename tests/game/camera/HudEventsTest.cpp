// What the HUD shows of the game events and the time scale: the slow-motion banner on the game
// screen and the time-scale label of the debug panel.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/ui/GameScreen.h"
#include "tests/game/camera/CameraSessionFixture.h"

namespace game::testing {
namespace {

// Both workers are configured here, but play is not started, so each test can build its UI before
// or without entering the game.
class HudEventsTest : public CameraSessionTest {
protected:
    void SetUp() override {
        CameraSessionTest::SetUp();
        BuildWithEvents(SlowMoWorker(), FinalKillWorker(1));
    }
};

TEST_F(HudEventsTest, TheBannerShowsForSlowMotionStaysThroughAFollowingKillAndGoesAtAnyEnd) {
    eng::GameObject* screen = BuildFromJson(
        assets, {{"name", "GameScreen"},
                 {"components",
                  {{{"type", "RectTransform"}},
                   {{"type", "GameScreen"}, {"_root", "ref:Root"}, {"_sloMoRoot", "ref:Root/SloMo"}}}},
                 {"children",
                  {{{"name", "Root"},
                    {"components", {{{"type", "RectTransform"}}}},
                    {"children", {{{"name", "SloMo"}, {"components", {{{"type", "RectTransform"}}}}}}}}}}});
    ASSERT_NE(screen, nullptr);
    eng::GameObject* banner = screen->Find("Root/SloMo");
    // The screen already exists when play begins, and merely entering the game must not show the
    // banner.
    ASSERT_TRUE(PlayUntilGame());
    EXPECT_FALSE(banner->ActiveSelf());

    manager_->SlowMoEnableAlert(nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    Actor* victim = MakeEnemy();
    victim->Kill();
    // The kill ends the running slow motion and starts its own event in the same call, so the
    // banner has to survive that handover.
    events->OnAnyActorDeath(victim);
    EXPECT_TRUE(banner->ActiveSelf()) << "a final kill starting afterwards does not hide it";
    // At 0.02 s a step this is 8 s of frames, a wide margin over the kill's length.
    Step(400);  // the kill lasts 1 s of scaled play time
    EXPECT_FALSE(banner->ActiveSelf()) << "its end does";

    manager_->SlowMoEnableAlert(nullptr);
    ASSERT_TRUE(banner->ActiveSelf());
    // Leaving mid-event publishes the end with a null event, so the screen has to hide the banner
    // without looking at the event's type.
    manager_->GoToMainMenu();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_FALSE(banner->ActiveSelf()) << "an end without an event hides it too";
}

TEST_F(HudEventsTest, TheTimeScaleLabelShowsOneDecimal) {
    eng::GameObject* label =
        BuildFromJson(assets, {{"name", "TimeScale"},
                               {"components",
                                {{{"type", "RectTransform"}},
                                 {{"type", "Text"}},
                                 {{"type", "TimeScaleLabel"}, {"_label", "ref:#Text"}}}}});
    ASSERT_NE(label, nullptr);
    const eng::Text* text = label->GetComponent<eng::Text>();
    EXPECT_EQ(text->GetText(), "1.0");
    // The value is rounded, not cut: 0.04 gives 0.0, while 0.25, an exact tie in binary, must go
    // up to 0.3, where printf-style rounding to even would commonly give 0.2. No frame is stepped
    // between setting the scale and reading the text, so the label has to follow the change at
    // once.
    for (const auto& [scale, shown] : std::vector<std::pair<float, std::string>>{
             {0.f, "0.0"}, {1.f, "1.0"}, {0.3f, "0.3"}, {0.25f, "0.3"}, {0.04f, "0.0"}, {2.f, "2.0"}}) {
        manager_->SetTimeScale(scale);
        EXPECT_EQ(text->GetText(), shown) << scale;
    }
}

}  // namespace
}  // namespace game::testing
