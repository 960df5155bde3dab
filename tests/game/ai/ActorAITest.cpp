// The state machine's choice: priority order, states that refuse to let go,
// interruption lists, self re-entry, death, level start and pool returns.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "ScriptedState.h"
#include "engine/core/GameObject.h"
#include "game/ai/ActorAI.h"
#include "game/ai/states/AIPatrolState.h"

namespace game::test {
namespace {

// One enemy carries three scripted states whose canEnter and canExit switches the tests flip by
// hand. A state stays out of the running until its canEnter is set, so after a Step() the current
// state follows from those switches, the priorities and the interruption lists. The counters
// enters and exits show whether a change was made once, repeatedly or not at all.
class ActorAITest : public AiTest {
protected:
    void SetUp() override {
        // The type has to be known before the template below is built, because the description
        // names it by the string "ScriptedState".
        ScriptedState::Register();
        AiTest::SetUp();
        // Found in this order; the machine must ask by priority: late (5), early (0), last (9).
        eng::GameObject& t = Template(EnemyWith("Scripted", {{{"type", "ScriptedState"}, {"_priotity", 5}},
                                                             {{"type", "ScriptedState"}, {"_priotity", 0}},
                                                             {{"type", "ScriptedState"}, {"_priotity", 9}}}));
        enemy = &Rent(t, {0, 0, 0});
        ai = enemy->GameObject().GetComponent<ActorAI>();
        // The indexes follow the order in the description, not the priority: states[0] has 5,
        // states[1] has 0 and states[2] has 9.
        const auto states = enemy->GameObject().GetComponents<ScriptedState>();
        late = states[0];
        early = states[1];
        last = states[2];
        EnterGame();
    }

    EnemyBase* enemy = nullptr;
    ActorAI* ai = nullptr;
    ScriptedState* late = nullptr;
    ScriptedState* early = nullptr;
    ScriptedState* last = nullptr;
};

TEST_F(ActorAITest, AsksStatesByPriorityAndTakesTheFirstThatCanEnter) {
    ASSERT_EQ(ai->States().size(), 3u);
    EXPECT_EQ(ai->States()[0].Get(), early);
    EXPECT_EQ(ai->States()[1].Get(), late);
    late->canEnter = true;
    last->canEnter = true;
    Step();
    EXPECT_EQ(ai->CurrentState(), late);
    early->canEnter = true;  // late may exit, so the more important state takes over
    Step();
    EXPECT_EQ(ai->CurrentState(), early);
    EXPECT_EQ(late->exits, 1);
}

TEST_F(ActorAITest, AStateThatRefusesExitKeepsControlUnlessItListsTheNewcomer) {
    late->canEnter = true;
    Step();
    ASSERT_EQ(ai->CurrentState(), late);
    late->canExit = false;
    early->canEnter = true;
    // Several frames, so that a refusal which only delayed the change by a frame would be noticed.
    Step(5);
    EXPECT_EQ(ai->CurrentState(), late);
    EXPECT_EQ(early->enters, 0);
    late->SetInterrupters({last});  // a listed state that cannot enter changes nothing
    Step();
    EXPECT_EQ(ai->CurrentState(), late);
    // canExit is still false here, so it is the list alone that lets early in. The exit count of 1
    // shows that an interrupted state is still left properly.
    late->SetInterrupters({early});
    Step();
    EXPECT_EQ(ai->CurrentState(), early);
    EXPECT_EQ(late->exits, 1);
}

TEST_F(ActorAITest, CurrentStateIsReplacedByTheNextInOrderOrReenteredWhenAllowed) {
    early->canEnter = true;
    late->canEnter = true;
    Step();
    ASSERT_EQ(ai->CurrentState(), early);
    Step();  // early cannot re-enter itself and lets go: late is next in order
    EXPECT_EQ(ai->CurrentState(), late);
    early->SetReenter(true);
    Step();
    EXPECT_EQ(ai->CurrentState(), early);
    // The counts are taken relative to this point, because early has already been entered twice
    // and left once by now.
    const int enters = early->enters;
    const int exits = early->exits;
    Step(3);  // left and entered anew every frame
    EXPECT_EQ(early->enters, enters + 3);
    EXPECT_EQ(early->exits, exits + 3);
}

TEST_F(ActorAITest, DeathExitsTheCurrentStateOnceAndNothingEntersUntilRevival) {
    late->canEnter = true;
    Step();
    ASSERT_EQ(late->enters, 1);
    // late keeps canEnter set throughout, so nothing but the death holds it back. That is also why
    // one frame after the healing is enough for it to enter again.
    enemy->Kill();
    Step(10);
    EXPECT_EQ(ai->CurrentState(), nullptr);
    EXPECT_EQ(late->exits, 1);
    EXPECT_EQ(late->enters, 1);
    enemy->Heal(5);
    Step();
    EXPECT_EQ(ai->CurrentState(), late);
}

TEST_F(ActorAITest, StageCompleteChoosesNothing) {
    late->canEnter = true;
    Step();
    ASSERT_EQ(ai->CurrentState(), late);
    manager->SetGameState(GameStates::StageComplete);
    Step(10);
    ASSERT_EQ(manager->GameState().Value(), GameStates::StageComplete);
    EXPECT_EQ(ai->CurrentState(), nullptr);
    EXPECT_EQ(late->enters, 1);  // not re-entered and left again every frame
    EXPECT_EQ(late->exits, 1);
}

TEST_F(ActorAITest, ReturnToThePoolExitsTheStateAndTheNextLifeStartsFresh) {
    late->canEnter = true;
    // The refusal to exit is set on purpose: a return to the pool has to end the state regardless.
    late->canExit = false;
    Step();
    ASSERT_EQ(ai->CurrentState(), late);
    enemy->ReturnToPool();
    EXPECT_EQ(late->exits, 1);
    EXPECT_FALSE(late->IsActive());
    eng::GameObject* again = &Rent(*catalogue.GetEnemyByName("Scripted"), {1, 0, 1}).GameObject();
    // The pool must hand back the same object, or ai would still point at the old life and the
    // last check would prove nothing. No frame runs after the second rent, so no state can have
    // been chosen yet.
    ASSERT_EQ(again, &enemy->GameObject());
    EXPECT_EQ(ai->CurrentState(), nullptr);
}

TEST_F(ActorAITest, WaypointsGoToAPatrolStateOfThatExactTypeOnly) {
    class DerivedPatrol : public AIPatrolState {};
    eng::GameObject& t = Template(EnemyWith("Patroller", {}));
    EnemyBase& patroller = Rent(t, {3, 0, 3});
    // The derived state is added first, so a search that accepted subclasses would give it the
    // waypoint and leave patrol empty.
    auto* derived = patroller.GameObject().AddComponent<DerivedPatrol>();
    auto* patrol = patroller.GameObject().AddComponent<AIPatrolState>();
    ActorAI* machine = patroller.GameObject().GetComponent<ActorAI>();
    machine->AddState(derived);
    machine->AddState(patrol);
    machine->AddWaypointsToPatrolAiState({{1, 0, 1}});
    EXPECT_TRUE(derived->WayPoints().empty());
    ASSERT_EQ(patrol->WayPoints().size(), 1u);
}

}  // namespace
}  // namespace game::test
