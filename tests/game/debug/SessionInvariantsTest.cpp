// The run's invariants over a real session: a whole won level keeps them, a
// fade cover left over the waiting main menu is caught once it outstays a
// fade, and a second session in the scene is named.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/debug/RunInvariants.h"
#include "tests/game/core/SessionFixture.h"

namespace game {
namespace {

using SessionInvariantsTest = SessionTest;

TEST_F(SessionInvariantsTest, AWonLevelKeepsEveryInvariantOnEveryFrame) {
    BuildScene();
    RunInvariants invariants;
    // The loop ends at the first completed level or after 3000 frames, which is 60 s at 0.02 s
    // each, so a stuck session fails the test instead of hanging it.
    for (int frame = 0; frame < 3000 && Param(GameParams::LevelsCompletedAll) == 0; ++frame) {
        // The state is read once per turn, so a change made by one of the calls below is answered
        // on the next frame and not in the same one.
        const GameStates state = manager_->GameState().Value();
        if (state == GameStates::MainMenu && !manager_->TransitionPending()) manager_->StartPlay();
        if (state == GameStates::Draw) manager_->OnDrawComplete();
        if (state == GameStates::Game) manager_->CompleteStage(true);
        engine.StepFrame(0.02f);
        const auto broken = invariants.Check(engine);
        ASSERT_FALSE(broken) << "frame " << frame << ": " << *broken;
    }
    // Tells a won level apart from a loop that merely ran out of frames.
    EXPECT_EQ(Param(GameParams::LevelsCompletedAll), 1);
}

TEST_F(SessionInvariantsTest, AFadeCoverLeftOverTheMainMenuIsCaught) {
    BuildScene();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    RunInvariants::Limits limits;
    limits.maxCovered = 1;
    RunInvariants invariants(limits);
    auto* cover = engine.ActiveScene().FindObjectOfType<eng::CanvasGroup>();
    ASSERT_NE(cover, nullptr);
    cover->SetAlpha(1);
    // 50 frames of 0.02 s add up to the limit of 1 s, and a cover that has lasted just that long
    // is still accepted.
    for (int frame = 0; frame < 50; ++frame) {
        engine.StepFrame(0.02f);
        ASSERT_FALSE(invariants.Check(engine)) << "a fade's worth of cover is fine; frame " << frame;
    }
    // Ten further frames carry the cover past the limit. The expected text stops after "1." so
    // that the exact fraction does not matter.
    Step(10);
    auto broken = invariants.Check(engine);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->rfind("the fade cover has hidden MainMenu for 1.", 0), 0u) << *broken;
    cover->SetAlpha(0);
    // Clearing the cover ends the complaint at once, without another frame.
    EXPECT_FALSE(invariants.Check(engine));
}

TEST_F(SessionInvariantsTest, ASecondSessionInTheSceneIsNamed) {
    BuildScene();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    RunInvariants invariants;
    EXPECT_FALSE(invariants.Check(engine));
    // The extra session is checked before a frame has run, so it has to be found by its presence
    // in the scene and not by anything it does.
    eng::GameObject::Create("Second")->AddComponent<GameManager>();
    const auto broken = invariants.Check(engine);
    ASSERT_TRUE(broken);
    EXPECT_EQ(*broken, "2 game sessions in the scene at once");
}

}  // namespace
}  // namespace game
