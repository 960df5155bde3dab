// The game events on a real session: slow motion driven by alerts, refills and the deaths of the
// enemies that caused it; final kills from deaths; what leaving play does mid-event; and the
// faults a careless manager has (an event without a worker, an end timer that ends the next
// event, a dead enemy's next life reaching an old worker, durations of 0).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/actors/Player.h"
#include "game/combat/events/FinalKillGameEventWorker.h"
#include "game/combat/events/SlowMoGameEventWorker.h"
#include "tests/game/camera/CameraSessionFixture.h"

namespace game::testing {
namespace {

using SubState = SlowMoGameEventWorker::SubState;

class GameEventsTest : public CameraSessionTest {
protected:
    void StartPlaying(const nlohmann::json& slowMo = SlowMoWorker(),
                      const nlohmann::json& finalKill = FinalKillWorker()) {
        BuildWithEvents(slowMo, finalKill);
        ASSERT_TRUE(PlayUntilGame());
        RecordEvents();  // entering the main menu on the way ended "nothing"
    }
    SlowMoGameEventWorker* SlowMo() const {
        return dynamic_cast<SlowMoGameEventWorker*>(events->CurrentWorker());
    }
    /// Steps until the current worker is gone (false after maxFrames); counts the frames.
    int FramesUntilNoWorker(int maxFrames = 1000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!events->CurrentWorker()) return i;
            Step(1);
        }
        return -1;
    }
};

TEST_F(GameEventsTest, AnAlertDuringTheHoldRefillsTheOneWorkerWithoutReplayingTheInPhase) {
    StartPlaying();
    Actor* first = MakeEnemy("First");
    Actor* second = MakeEnemy("Second");
    manager_->SlowMoEnableAlert(first);
    SlowMoGameEventWorker* worker = SlowMo();
    ASSERT_NE(worker, nullptr);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->GetEventType(), GameEventTypes::SlowMo);

    Step(10);  // 0.2 s: the in phase
    EXPECT_EQ(worker->GetSubState(), SubState::In);
    EXPECT_NEAR(eng::Time::TimeScale(), 0.5f, 0.01f);
    Step(40);  // 1.0 s: the hold
    EXPECT_EQ(worker->GetSubState(), SubState::Working);
    EXPECT_NEAR(eng::Time::TimeScale(), 0.1f, 0.01f);

    manager_->SlowMoEnableAlert(second);  // a second shot: the same worker, a full duration again
    EXPECT_EQ(SlowMo(), worker);
    EXPECT_EQ(worker->ActorsCount(), 2);
    EXPECT_EQ(started.size(), 1u);
    Step(5);
    EXPECT_EQ(worker->GetSubState(), SubState::Working) << "the in phase is not played again";
    // Without the refill it would end 1.0 s after the first alert's hold began; it runs 2 s more.
    const int frames = FramesUntilNoWorker();
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 100);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], started[0]);
    EXPECT_NEAR(eng::Time::TimeScale(), config.GameTimeScaleDefault, 0.01f) << "back to the play speed";
}

TEST_F(GameEventsTest, TheOnlyEnemyDyingForcesTheOutPhaseWhichRunsToTheEndOfTheDuration) {
    StartPlaying(SlowMoWorker({{"_duration", 3.0}}));
    Actor* enemy = MakeEnemy();
    manager_->SlowMoEnableAlert(enemy);
    SlowMoGameEventWorker* worker = SlowMo();
    ASSERT_NE(worker, nullptr);
    Step(50);  // 1.0 s: the hold, 2 s left
    ASSERT_EQ(worker->GetSubState(), SubState::Working);

    enemy->Kill();
    EXPECT_TRUE(worker->ForceExitSlowMo());
    Step(1);
    EXPECT_EQ(worker->GetSubState(), SubState::Out);
    // More than the out phase is left: the curve is read at its start (0.2).
    EXPECT_NEAR(eng::Time::TimeScale(), 0.2f, 0.02f);
    Step(85);  // 0.28 s left: the line at 0.28 / 0.5 of the out phase
    EXPECT_EQ(worker->GetSubState(), SubState::Out);
    EXPECT_NEAR(eng::Time::TimeScale(), 1.0f - 0.8f * (0.28f / 0.5f), 0.03f);
    const int frames = FramesUntilNoWorker();
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 16);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(GameEventsTest, AnAlertWithoutAnEnemyRunsItsFullDuration) {
    StartPlaying();
    manager_->SlowMoEnableAlert(nullptr);  // a door bursting
    ASSERT_NE(SlowMo(), nullptr);
    EXPECT_EQ(SlowMo()->ActorsCount(), 0);
    Step(60);
    EXPECT_FALSE(SlowMo()->ForceExitSlowMo());
    const int frames = FramesUntilNoWorker();
    EXPECT_GE(frames, 38);
    EXPECT_LE(frames, 42);
}

TEST_F(GameEventsTest, LeavingForTheMainMenuMidEventEndsItWithoutAnEventAndRestoresTime) {
    StartPlaying();
    manager_->SlowMoEnableAlert(MakeEnemy());
    Step(40);
    ASSERT_NE(SlowMo(), nullptr);
    ASSERT_LT(eng::Time::TimeScale(), 0.2f);
    manager_->GoToMainMenu();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_EQ(events->CurrentWorker(), nullptr);
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended.back(), nullptr);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f);
    EXPECT_FLOAT_EQ(eng::Time::FixedDeltaTime(), GameModel::DefaultFixedTimeStamp);
    Step(200);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f) << "no worker is left to drive the time scale";
}

TEST_F(GameEventsTest, AKillDuringSlowMotionEndsTheSlowMotionAndStartsTheFinalKill) {
    StartPlaying();
    Actor* enemy = MakeEnemy();
    manager_->SlowMoEnableAlert(enemy);
    Step(40);
    ASSERT_LT(eng::Time::TimeScale(), 0.2f);

    enemy->Kill();
    events->OnAnyActorDeath(enemy);
    EXPECT_NE(dynamic_cast<FinalKillGameEventWorker*>(events->CurrentWorker()), nullptr);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1]->GetEventType(), GameEventTypes::FinalKill);
    EXPECT_EQ(started[1]->TrackingTransform(), &enemy->Transform());
    EXPECT_NEAR(eng::Time::TimeScale(), config.GameTimeScaleDefault, 0.01f) << "the slow motion is over";
    manager_->SlowMoEnableAlert(MakeEnemy("Other"));
    EXPECT_EQ(started.size(), 2u) << "a running final kill ignores alerts";
}

TEST_F(GameEventsTest, TwoQuickKillsPublishOneEndEachAndTheSecondRunsItsFullTime) {
    StartPlaying(SlowMoWorker(), FinalKillWorker(1));
    Actor* a = MakeEnemy("A");
    Actor* b = MakeEnemy("B");
    std::vector<double> endTimes;
    eng::SubscriptionGroup timing;
    events->OnGameEventEnded()
        .Subscribe([&](const GameEventPtr&) { endTimes.push_back(eng::Time::TimeSinceStart()); })
        .AddTo(timing);
    a->Kill();
    events->OnAnyActorDeath(a);
    Step(10);
    const double second = eng::Time::TimeSinceStart();
    b->Kill();
    events->OnAnyActorDeath(b);
    for (int i = 0; i < 600; ++i)
        Step(1);
    ASSERT_EQ(started.size(), 2u);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], started[0]);
    EXPECT_EQ(ended[1], started[1]);
    ASSERT_EQ(endTimes.size(), 2u);
    EXPECT_NEAR(endTimes[1] - second, 1.0, 0.05) << "the first kill's timer does not end the second early";
}

TEST_F(GameEventsTest, AMissingWorkerTemplatePublishesNoStart) {
    StartPlaying(nullptr, nullptr);
    eng::LogCapture log;
    manager_->SlowMoEnableAlert(MakeEnemy());
    Actor* victim = MakeEnemy("Victim");
    victim->Kill();
    events->OnAnyActorDeath(victim);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(events->CurrentWorker(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no worker template for SlowMo in _eventWorkers"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no worker template for FinalKill in _eventWorkers"), 1);
    Step(100);
    EXPECT_TRUE(ended.empty());
}

TEST_F(GameEventsTest, AFinalKillWithoutItsTemplateLeavesTheRunningSlowMotionAlone) {
    StartPlaying(SlowMoWorker(), nullptr);
    manager_->SlowMoEnableAlert(nullptr);
    SlowMoGameEventWorker* worker = SlowMo();
    ASSERT_NE(worker, nullptr);
    Actor* victim = MakeEnemy();
    victim->Kill();
    events->OnAnyActorDeath(victim);
    EXPECT_EQ(SlowMo(), worker);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(GameEventsTest, AlertsOutsidePlayWithTheSettingOffOrWithoutAPlayerDoNothing) {
    BuildWithEvents(SlowMoWorker(), FinalKillWorker());
    RecordEvents();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    manager_->SlowMoEnableAlert(nullptr);
    EXPECT_TRUE(started.empty()) << "outside Game";

    ASSERT_TRUE(PlayUntilGame());
    model_->SetBoolParam(GameParams::SlowMotionEnabled, false);
    manager_->SlowMoEnableAlert(nullptr);
    EXPECT_TRUE(started.empty()) << "setting off";

    model_->SetBoolParam(GameParams::SlowMotionEnabled, true);
    manager_->ReturnPlayerToPool();
    manager_->SlowMoEnableAlert(nullptr);
    EXPECT_TRUE(started.empty()) << "no player";
    EXPECT_EQ(events->CurrentWorker(), nullptr);
}

TEST_F(GameEventsTest, DurationsOfZeroEndAtOnceWithoutANaNTimeScale) {
    StartPlaying(SlowMoWorker({{"_duration", 0.0}, {"_inDuration", 0.0}, {"_outDuration", 0.0}}));
    manager_->SlowMoEnableAlert(nullptr);
    ASSERT_NE(SlowMo(), nullptr);
    Step(2);
    EXPECT_EQ(events->CurrentWorker(), nullptr);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(std::isfinite(eng::Time::TimeScale()));
    EXPECT_NEAR(eng::Time::TimeScale(), config.GameTimeScaleDefault, 0.01f);
}

TEST_F(GameEventsTest, PhasesOfZeroGoStraightToTheHoldAndEndWithoutAnOutPhase) {
    StartPlaying(SlowMoWorker({{"_duration", 1.0}, {"_inDuration", 0.0}, {"_outDuration", 0.0}}));
    Actor* enemy = MakeEnemy();
    manager_->SlowMoEnableAlert(enemy);
    Step(2);
    ASSERT_NE(SlowMo(), nullptr);
    EXPECT_EQ(SlowMo()->GetSubState(), SubState::Working);
    EXPECT_NEAR(eng::Time::TimeScale(), 0.1f, 0.01f);
    enemy->Kill();  // forced out with an out phase of no length: the out curve at its start
    Step(1);
    EXPECT_EQ(SlowMo()->GetSubState(), SubState::Out);
    EXPECT_TRUE(std::isfinite(eng::Time::TimeScale()));
}

TEST_F(GameEventsTest, AnEnemysNextLifeDoesNotReachAFinishedSlowMotion) {
    StartPlaying(SlowMoWorker({{"_duration", 1.0}}));
    Actor* enemy = MakeEnemy();
    manager_->SlowMoEnableAlert(enemy);
    ASSERT_GE(FramesUntilNoWorker(), 0);

    manager_->SlowMoEnableAlert(nullptr);  // a door: this one must run its full second
    SlowMoGameEventWorker* second = SlowMo();
    ASSERT_NE(second, nullptr);
    enemy->Heal(10);  // the enemy's next life, as a pool rent gives it
    enemy->Kill();
    EXPECT_FALSE(second->ForceExitSlowMo());
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
}  // namespace game::testing
