// The session's level cycle on a stepped clock: the win and loss roads with
// their counters and events, the timed transitions, the time-scale rules and
// the currency operations.
#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game {
namespace {

using S = GameStates;

TEST_F(SessionTest, AWinRunsTheWholeCycleWithItsCountersAndEvents) {
    BuildScene();
    // The event data is collected for the whole run, so the test can check how often each event
    // came as well as what it carried. The subscription handles stay in locals until the test
    // ends.
    std::vector<LevelData> started, completed, failed;
    auto a =
        manager_->OnLevelStartedAsObservable().Subscribe([&](const LevelData& d) { started.push_back(d); });
    auto b = manager_->OnLevelCompletedAsObservable().Subscribe(
        [&](const LevelData& d) { completed.push_back(d); });
    auto c =
        manager_->OnLevelFailedAsObservable().Subscribe([&](const LevelData& d) { failed.push_back(d); });

    ASSERT_TRUE(RunUntil(S::MainMenu));
    manager_->StartPlay();
    ASSERT_TRUE(RunUntil(S::Draw));
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0);  // the stage-start curve ends frozen for drawing
    EXPECT_FLOAT_EQ(eng::Time::FixedDeltaTime(), 0.005f);

    manager_->OnDrawComplete();
    EXPECT_EQ(manager_->GameState().Value(), S::Game);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.3f);
    Step(5);
    manager_->CompleteStage(true);
    // StageEnd passes on to StageComplete inside the same call.
    EXPECT_EQ(manager_->GameState().Value(), S::StageComplete);
    // The stage counter rises as soon as the stage is completed, while the level counter waits for
    // LevelEnd.
    EXPECT_EQ(Param(GameParams::ChunksCompletedAll), 1);
    EXPECT_EQ(Param(GameParams::LevelsCompletedAll), 0);

    ASSERT_TRUE(RunUntil(S::LevelEnd));
    EXPECT_EQ(Param(GameParams::LevelsCompletedAll), 1);
    // By now the progress is already 1, yet the completed event carries LevelNum 0. Observers must
    // take the finished level from the event and not from the parameter.
    EXPECT_EQ(Param(GameParams::GameProgress), 1);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].LevelNum, 0);  // the progress of the level that was won
    ASSERT_TRUE(RunUntil(S::LevelResult));
    EXPECT_TRUE(failed.empty());
    ASSERT_EQ(started.size(), 1u);

    // Init came at creation, before this observer subscribed.
    const std::vector<S> expected{S::MainMenu, S::LevelStart,    S::StageStart, S::Draw,       S::Game,
                                  S::StageEnd, S::StageComplete, S::LevelEnd,   S::LevelResult};
    EXPECT_EQ(states, expected);
    ASSERT_TRUE(manager_->LevelFinishResultValue().Value().has_value());
    EXPECT_EQ(manager_->LevelFinishResultValue().Value()->ResultType, LevelResultTypes::Win);

    // The result screen waits for the player after a win.
    Step(200);
    EXPECT_EQ(manager_->GameState().Value(), S::LevelResult);
    // Only this call moves on after a win. The second start event then carries LevelNum 1, the
    // advanced progress.
    manager_->ContinuePlay();
    ASSERT_TRUE(RunUntil(S::LevelStart));
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].LevelNum, 1);
}

TEST_F(SessionTest, ALossRestartsTheSameLevelByItself) {
    BuildScene();
    std::vector<LevelData> failed;
    auto sub =
        manager_->OnLevelFailedAsObservable().Subscribe([&](const LevelData& d) { failed.push_back(d); });
    ASSERT_TRUE(PlayUntilGame());
    manager_->OnPlayerDeath({1, 0, 2});
    // The first death has already ended the stage. Were this one counted too, the stage counter
    // below would read 2 instead of 1.
    manager_->OnPlayerDeath({1, 0, 2});  // a second death in the same stage does nothing
    EXPECT_EQ(manager_->GameState().Value(), S::StageComplete);
    ASSERT_TRUE(RunUntil(S::LevelResult));
    EXPECT_EQ(failed.size(), 1u);
    EXPECT_EQ(Param(GameParams::GameProgress), 0);
    EXPECT_EQ(Param(GameParams::LevelsCompletedAll), 0);
    // The stage counter rises on a loss as well; only the level counter and the progress are kept
    // for wins.
    EXPECT_EQ(Param(GameParams::ChunksCompletedAll), 1);
    ASSERT_TRUE(RunUntil(S::LevelStart));  // auto-continue after the fail delay and the fade
    EXPECT_EQ(Param(GameParams::GameProgress), 0);
}

TEST_F(SessionTest, StageCompleteDurationZeroMovesToLevelEndInTheSameCall) {
    config.StageCompleteDuration = 0;
    BuildScene();
    ASSERT_TRUE(PlayUntilGame());
    // No frame is stepped between this call and the check, so a zero duration must be handled at
    // once and not by a timer that fires on the next frame.
    manager_->CompleteStage(true);
    EXPECT_EQ(manager_->GameState().Value(), S::LevelEnd);
}

TEST_F(SessionTest, GoingToTheMenuCancelsThePendingTransition) {
    BuildScene();
    ASSERT_TRUE(PlayUntilGame());
    manager_->CompleteStage(true);
    ASSERT_TRUE(RunUntil(S::LevelEnd));
    // Called in LevelEnd, while the timed step to LevelResult is still waiting.
    manager_->GoToMainMenu();
    ASSERT_TRUE(RunUntil(S::MainMenu));
    // 300 frames of 0.02 make 6 seconds, time for a step that was not cancelled to fire and pull
    // the session out of the menu.
    Step(300);
    EXPECT_EQ(manager_->GameState().Value(), S::MainMenu);  // the LevelResult step never came
    EXPECT_EQ(std::count(states.begin(), states.end(), S::LevelResult), 0);
}

TEST_F(SessionTest, TransitionsIgnoreCallsWhileOneIsPending) {
    BuildScene();
    ASSERT_TRUE(RunUntil(S::MainMenu));
    manager_->StartPlay();
    manager_->StartPlay();
    manager_->GoToMainMenu();  // ignored: the start is still fading
    ASSERT_TRUE(RunUntil(S::LevelStart));
    // Two more frames, so that a second start left waiting by the repeated call would show up in
    // the counts.
    Step(2);
    EXPECT_EQ(std::count(states.begin(), states.end(), S::LevelStart), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), S::MainMenu), 1);
}

TEST_F(SessionTest, SubscribersAfterTheManagerHearStageCompleteFirst) {
    BuildScene();
    std::vector<S> streamOrder;
    auto sub =
        manager_->GameStateChangedAsObservable().Subscribe([&](const S& s) { streamOrder.push_back(s); });
    ASSERT_TRUE(PlayUntilGame());
    streamOrder.clear();
    manager_->CompleteStage(true);
    // StageComplete is set while StageEnd is still being delivered, so the inner event reaches
    // this later subscriber before the outer one. A handler on this stream cannot rely on arrival
    // order to know the current state.
    EXPECT_EQ(streamOrder, (std::vector<S>{S::StageComplete, S::StageEnd}));
    // The value's observers see the natural order.
    EXPECT_EQ(std::vector<S>(states.end() - 2, states.end()),
              (std::vector<S>{S::StageEnd, S::StageComplete}));
}

TEST_F(SessionTest, MissingFadeScreenCompletesAtOnceWithAnError) {
    BuildScene(false);
    // Capture begins after the scene is built, so the error checked below comes from the
    // transitions and not from the setup.
    eng::LogCapture log;
    ASSERT_TRUE(RunUntil(S::MainMenu));
    manager_->StartPlay();
    // With nothing to fade, one StartPlay call runs through LevelStart to StageStart without a
    // single frame.
    EXPECT_EQ(manager_->GameState().Value(), S::StageStart);
    EXPECT_TRUE(log.Contains("no FadeScreen"));
}

TEST_F(SessionTest, PhysicsStepFollowsTheTimeScale) {
    BuildScene();
    struct Case {
        float scale;
        float step;
    };
    // The step is 0.02 times the scale, held between 0.005 and 0.02. Scale 0.1 would give 0.002
    // and is raised to 0.005, 0.3 gives 0.006, and 2 would give 0.04 and is cut to 0.02.
    for (const Case c :
         {Case{0, 0.005f}, Case{0.1f, 0.005f}, Case{0.3f, 0.006f}, Case{1, 0.02f}, Case{2, 0.02f}}) {
        manager_->SetTimeScale(c.scale);
        EXPECT_FLOAT_EQ(eng::Time::TimeScale(), c.scale);
        EXPECT_FLOAT_EQ(manager_->GameTimeScale().Value(), c.scale);
        EXPECT_NEAR(eng::Time::FixedDeltaTime(), c.step, 1e-7) << c.scale;
    }
}

TEST_F(SessionTest, TimeScaleGlidesBackToTheDefaultAndDropsAtOnce) {
    BuildScene();
    ASSERT_TRUE(PlayUntilGame());

    // Below the default with no affector: smoothed toward 0.3, never past it.
    manager_->SetTimeScale(0.1f);
    // SmoothDamp keeps its speed here between calls, so it must carry over from frame to frame.
    // Resetting it in the loop would make the expected curve fall behind the real one.
    float velocity = 0;
    float expected = 0.1f;
    for (int i = 0; i < 5; ++i) {
        // Read before the frame is stepped, because the frame's scaled time uses the scale left by
        // the previous one. The first pass gets 0.02 * 0.1 = 0.002, and the steps grow as the
        // scale recovers.
        const float dt = 0.02f * eng::Time::TimeScale();
        expected = eng::Mathf::SmoothDamp(expected, 0.3f, velocity, 1.f, dt);
        engine.StepFrame(0.02f);
        EXPECT_NEAR(eng::Time::TimeScale(), expected, 1e-5) << i;
    }
    EXPECT_LT(eng::Time::TimeScale(), 0.3f);
    // Above 1 (a released speed-up): back to 1 in one frame.
    manager_->SetTimeScale(1.8f);
    engine.StepFrame(0.02f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f);
}

TEST_F(SessionTest, AnAffectorNearThePlayerSlowsTheGameAtOnce) {
    BuildScene();
    ASSERT_TRUE(PlayUntilGame());
    eng::GameObject* missile = eng::GameObject::Create("Missile");
    missile->Transform().SetPosition({3.5f, 0, 0});  // half the affector distance from the focus
    manager_->RegisterTimeScaleAffector(&missile->Transform());
    // One unregister call at the end brings the result back to 1, which would fail if this second
    // registration had added another entry.
    manager_->RegisterTimeScaleAffector(&missile->Transform());  // no duplicates
    manager_->SetTimeScale(1);
    // t = 0.5 on the default curve (flat tangents): lerp(0.3, 2, 0.5) = 1.15 > 1, so the minimum stays 1.
    EXPECT_FLOAT_EQ(manager_->CalculateTimeScaleAffectos(), 1.f);
    // t = 0.1: the flat-tangent curve gives 3t^2 - 2t^3 = 0.028, so 0.3 + 1.7 * 0.028 = 0.3476.
    missile->Transform().SetPosition({0.7f, 0, 0});
    EXPECT_NEAR(manager_->CalculateTimeScaleAffectos(), 0.3476f, 1e-4);
    manager_->UnRegisterTimeScaleAffector(&missile->Transform());
    EXPECT_FLOAT_EQ(manager_->CalculateTimeScaleAffectos(), 1.f);
}

TEST_F(SessionTest, HoldingAFingerSpeedsUpAndLetsGoWhenPlayEnds) {
    BuildScene();
    ASSERT_TRUE(PlayUntilGame());
    manager_->OnTouchesChanged(true);
    // 30 frames are 0.6 seconds of holding, enough for the speed factor to reach its full value of
    // 1.
    Step(30);
    EXPECT_GT(eng::Time::TimeScale(), 1.5f);
    EXPECT_NEAR(manager_->GameSpeedFactor().Value(), 1.f, 1e-6);
    // The stage ends with the finger still down: play after it is not kept fast.
    manager_->CompleteStage(true);
    ASSERT_TRUE(RunUntil(S::LevelEnd));
    Step(2);
    EXPECT_LE(eng::Time::TimeScale(), 1.f);
}

TEST_F(SessionTest, CurrencyOperations) {
    BuildScene();
    struct Case {
        const char* what;
        std::function<void()> action;
        int soft, session, keys;
    };
    // The rows run in order on one session, so each expected triple includes the effect of all
    // rows above it, and moving a row changes the ones below. Adding -80 to 50 gives 0, not -30.
    // Collecting 40 out of 30 is refused outright instead of being cut to 30.
    const Case cases[] = {
        {"add soft", [&] { manager_->AddSoft(50); }, 50, 0, 0},
        {"negative soft floors at 0", [&] { manager_->AddSoft(-80); }, 0, 0, 0},
        {"session soft", [&] { manager_->AddSessionSoft(30); }, 0, 30, 0},
        {"collect too much does nothing", [&] { manager_->CollectSessionSoft(40); }, 0, 30, 0},
        {"collect part", [&] { manager_->CollectSessionSoft(10); }, 10, 20, 0},
        {"collect all", [&] { manager_->CollectAllSessionSoft(); }, 30, 0, 0},
        {"keys", [&] { manager_->AddKeys(2); }, 30, 0, 2},
        {"spend too many does nothing", [&] { manager_->SpendKeys(3); }, 30, 0, 2},
        {"spend", [&] { manager_->SpendKeys(2); }, 30, 0, 0},
    };
    for (const Case& c : cases) {
        c.action();
        EXPECT_EQ(Param(GameParams::SoftCount), c.soft) << c.what;
        EXPECT_EQ(Param(GameParams::SoftSessionCount), c.session) << c.what;
        EXPECT_EQ(Param(GameParams::KeysCount), c.keys) << c.what;
    }
}

TEST_F(SessionTest, PresetsAndRemoteSwitchesAreAppliedAtCreation) {
    // The config is filled in before BuildScene because the preset and switches are applied while
    // the manager is created. In this preset the first number ends up as the environment type and
    // the last as the enemies' skin type.
    config._settingPresets = {SettingPreset{3, 1, 2, 4}};
    config.RunAndFireEnabled = true;
    BuildScene();
    EXPECT_EQ(Param(GameParams::CurrentEnvironmentType), 3);
    EXPECT_EQ(Param(GameParams::CurrentEnemiesSkinType), 4);
    EXPECT_TRUE(model_->GetBoolParam(GameParams::RunAndFireEnabled).Value());
    EXPECT_FALSE(model_->GetBoolParam(GameParams::ActionCameraEnabled).Value());  // remote default 0
    EXPECT_EQ(eng::Time::TargetFrameRate(), 60);

    eng::LogCapture log;
    // The list holds one preset, so 0 is the only valid id. A refused id must leave both the
    // current id and the parameters already applied as they were.
    config.SetSettingPresetId(5);  // outside the list: logged, nothing changes
    EXPECT_EQ(config.CurrentSettingPresetId.Value(), 0);
    EXPECT_EQ(Param(GameParams::CurrentEnvironmentType), 3);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

}  // namespace
}  // namespace game
