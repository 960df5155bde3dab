// When screens show and hide: the state lists, the backdrop delay on unscaled time, leaving a
// state while a show waits, and the order in which stream listeners hear a stage end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UiSceneFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/StageEndScreen.h"

namespace game::testing {
namespace {

using S = GameStates;

/// One step of a script: publish a state to the screen (or nothing), then let time pass.
struct ScriptStep {
    std::optional<S> state;
    float waitSeconds = 0;
    bool activeAfter = false;
};

struct ShowCase {
    std::string name;
    std::vector<S> states;
    bool useFade = false;
    float fadeTime = 0;
    std::vector<ScriptStep> script;
    int shows = 0;            ///< Screen reports at the end.
    bool backdropOn = false;  ///< Whether the backdrop is active at the end (with a fade).
    float timeScale = 1;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenShowTest : public UiSceneTest, public ::testing::WithParamInterface<ShowCase> {
protected:
    StageEndScreen* MakeScreen(const std::vector<S>& states, bool useFade, float fadeTime) {
        eng::GameObject* canvas = eng::GameObject::Create("Canvas");
        canvas->AddComponent<eng::Canvas>();
        canvas->AddComponent<eng::CanvasScaler>();
        eng::GameObject* object = eng::GameObject::Create("TestScreen", &canvas->Transform());
        object->SetActive(false);  // fields first, then the creation hook
        eng::RectTransform::Of(*object).Stretch();
        eng::GameObject* root = eng::GameObject::Create("Root", &object->Transform());
        auto* screen = object->AddComponent<StageEndScreen>();
        SetField(*screen, "_root", eng::Ref<eng::GameObject>(root));
        SetField(*screen, "_showOnGameStates", states);
        SetField(*screen, "_useFade", useFade);
        SetField(*screen, "_fadeTime", fadeTime);
        SetField(*screen, "_unfadeTime", fadeTime);
        object->SetActive(true);
        return screen;
    }
    int ShowsOf(const std::string& name) const {
        int n = 0;
        for (const auto& s : Screens())
            n += s == name;
        return n;
    }
};

TEST_P(ScreenShowTest, FollowsTheScript) {
    const ShowCase& c = GetParam();
    BuildSession();
    Step();  // the session enters MainMenu, which no case lists
    StageEndScreen* screen = MakeScreen(c.states, c.useFade, c.fadeTime);
    eng::Time::SetTimeScale(c.timeScale);
    for (size_t i = 0; i < c.script.size(); ++i) {
        const ScriptStep& step = c.script[i];
        if (step.state) screen->OnGameStateChanged(*step.state);
        const int frames = static_cast<int>(step.waitSeconds / 0.02f + 0.5f);
        Step(frames);
        EXPECT_EQ(screen->IsActive(), step.activeAfter) << "after step " << i;
        EXPECT_EQ(screen->Root()->ActiveSelf(), step.activeAfter) << "root after step " << i;
    }
    EXPECT_EQ(ShowsOf("TestScreen"), c.shows);
    if (c.useFade) {
        ASSERT_NE(screen->Backdrop(), nullptr);
        EXPECT_EQ(screen->Backdrop()->GameObject().ActiveSelf(), c.backdropOn);
        EXPECT_FLOAT_EQ(screen->Backdrop()->Alpha(), c.backdropOn ? 1.f : 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenShowTest,
    ::testing::Values(
        ShowCase{"ShowsAtOnceWithoutFade", {S::Game}, false, 0, {{S::Game, 0, true}}, 1},
        ShowCase{"HidesWhenTheStateIsLeft",
                 {S::Game},
                 false,
                 0,
                 {{S::Game, 0.1f, true}, {S::LevelEnd, 0, false}},
                 1},
        ShowCase{"UnlistedStateShowsNothing", {S::Game}, false, 0, {{S::Draw, 0.1f, false}}, 0},
        ShowCase{"SameStateTwiceShowsOnce", {S::Game}, false, 0, {{S::Game, 0, true}, {S::Game, 0, true}}, 1},
        ShowCase{"AnotherListedStateKeepsItShown",
                 {S::Draw, S::Game},
                 false,
                 0,
                 {{S::Draw, 0, true}, {S::Game, 0, true}},
                 1},
        ShowCase{"FadeDelaysTheShow",
                 {S::Game},
                 true,
                 0.3f,
                 {{S::Game, 0.2f, false}, {std::nullopt, 0.2f, true}},
                 1,
                 true},
        ShowCase{"FadeBackWhenHidden",
                 {S::Game},
                 true,
                 0.3f,
                 {{S::Game, 0.4f, true}, {S::LevelEnd, 0.4f, false}},
                 1,
                 false},
        // Leaving the state while the show waits drops the show and clears the backdrop.
        ShowCase{"LeavingDuringTheDelayCancelsTheShow",
                 {S::Game},
                 true,
                 0.3f,
                 {{S::Game, 0.1f, false}, {S::LevelEnd, 0.6f, false}},
                 0,
                 false},
        ShowCase{"ReenteringDuringTheDelayWaitsAgain",
                 {S::Game},
                 true,
                 0.3f,
                 {{S::Game, 0.1f, false},
                  {S::LevelEnd, 0.1f, false},
                  {S::Game, 0.2f, false},
                  {std::nullopt, 0.2f, true}},
                 1,
                 true},
        // The delay runs on unscaled time, so it also passes while the game is frozen.
        ShowCase{"DelayRunsWhileFrozen", {S::Draw}, true, 0.3f, {{S::Draw, 0.4f, true}}, 1, true, 0.f}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// The session enters StageComplete from inside StageEnd's entry action, so listeners that
// subscribed after it hear StageComplete first: a screen meant for the end of a stage lists both.
TEST_F(UiSceneTest, StreamListenersHearStageCompleteBeforeStageEnd) {
    BuildSessionWithUi();
    ASSERT_TRUE(PlayToDraw());
    manager->OnDrawComplete();
    ASSERT_EQ(manager->GameState().Value(), S::Game);
    const size_t before = Published().size();
    analytics->events.clear();

    manager->CompleteStage(true);

    const std::vector<S> heard(Published().begin() + static_cast<std::ptrdiff_t>(before), Published().end());
    EXPECT_EQ(heard, (std::vector<S>{S::StageComplete, S::StageEnd}));
    EXPECT_EQ(manager->GameState().Value(), S::StageComplete);
    auto* stageEnd = Ui<StageEndScreen>("Canvas/StageEndScreen");
    ASSERT_NE(stageEnd, nullptr);
    EXPECT_TRUE(stageEnd->IsActive());
    EXPECT_EQ(Screens(), std::vector<std::string>{"StageEndScreen"}) << "listed for both, shown once";
}

}  // namespace
}  // namespace game::testing
