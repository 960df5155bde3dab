// The charge: the distance window, the run to where the player stood, the
// rest and the cooldown, the slow-motion alert, hits on contact, and the reset
// at death that brings it back to Enter with nothing left running.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/actors/Player.h"
#include "game/ai/ActorAI.h"
#include "game/ai/states/AIStateCharge.h"
#include "game/core/GameModel.h"

namespace game::test {
namespace {

using Sub = AIStateCharge::SubState;

class ChargeTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        // Something to hand over to once the charge is finished: only its exit starts the cooldown.
        eng::GameObject& t = Template(EnemyWith(
            "Brute", {{{"type", "AIStandingIdle"}, {"_priotity", 10}, {"_stateDurationRange", {0.2, 0.2}}}},
            {{{"name", "Charge"},
              {"layer", "Enemy"},
              {"components",
               {{{"type", "SphereCollider"}, {"radius", 0.8}, {"center", {0, 0.9, 0.4}}, {"isTrigger", true}},
                {{"type", "AIStateCharge"},
                 {"_minDistanceToCharge", 3},
                 {"_maxDistanceToCharge", 8},
                 {"_chargeSpeed", 6},
                 {"_damage", 7},
                 {"_restTime", 1},
                 {"_cooldownTime", 2}}}}}}));
        brute = &Rent(t, {0, 0, 0});
        charge = brute->GameObject().GetComponentInChildren<AIStateCharge>();
        EnterGame();
    }
    Player& Soldier(float z) { return SoldierAt({0, 0, z}, {0, 0, -1}); }

    EnemyBase* brute = nullptr;
    AIStateCharge* charge = nullptr;
};

TEST_F(ChargeTest, ChargesOnlyWithinTheDistanceWindow) {
    struct Case {
        float z;
        bool enters;
    } cases[] = {{2.0f, false}, {3.5f, true}, {6.0f, true}, {7.9f, true}, {9.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        Soldier(c.z);
        Step();
        EXPECT_EQ(charge->PlayerIsReachable(), c.enters);
    }
}

TEST_F(ChargeTest, RunsToWhereThePlayerStoodRestsThenWaitsOutTheCooldown) {
    Soldier(6);
    Step();
    ASSERT_TRUE(charge->IsActive());
    EXPECT_EQ(charge->PositionToCharge().z, 6.0f);
    EXPECT_EQ(manager->TimeScaleAffectorCount(), 1);
    Soldier(-6);  // he steps away: the brute still runs to the old spot
    ASSERT_TRUE(StepUntil([&] { return charge->CurrentSubState().Value() == Sub::Rest; }, 60 * 5));
    EXPECT_NEAR(brute->Transform().Position().z, 6.0f, 1.1f);
    EXPECT_TRUE(charge->IsOnCooldown());
    ASSERT_TRUE(StepUntil([&] { return !charge->IsActive(); }, 60 * 2));
    EXPECT_EQ(manager->TimeScaleAffectorCount(), 0);
    Soldier(brute->Transform().Position().z + 5);  // in range again, but cooling down
    Step(60);
    EXPECT_FALSE(charge->CanEnter());
    ASSERT_TRUE(StepUntil([&] { return charge->CurrentSubState().Value() == Sub::Enter; }, 60 * 2));
    EXPECT_FALSE(charge->IsOnCooldown());
}

TEST_F(ChargeTest, ThePlayerRightAheadRaisesTheSlowMotionAlertWhileItCharges) {
    engine.ActiveScene().FindObjectOfType<GameModel>()->SetBoolParam(GameParams::SlowMotionEnabled, true);
    int alerts = 0;
    manager->OnSlowMoAlertAsObservable().Subscribe([&](Actor* const&) { ++alerts; }).AddTo(Subscriptions());
    Player& soldier = Soldier(6);
    const int health = soldier.HealthPoints().Value();
    ASSERT_TRUE(StepUntil([&] { return charge->CurrentSubState().Value() == Sub::Rest; }, 60 * 5));
    EXPECT_GT(alerts, 5);
    EXPECT_EQ(soldier.HealthPoints().Value(), health - 7);  // one hit on contact
}

TEST_F(ChargeTest, DeathMidChargeLeavesNothingRunning) {
    Soldier(7);
    ASSERT_TRUE(StepUntil([&] { return charge->CurrentSubState().Value() == Sub::Charging; }, 30));
    Step(5);
    brute->Kill();
    EXPECT_EQ(charge->CurrentSubState().Value(), Sub::Enter);
    EXPECT_FALSE(charge->IsOnCooldown());
    EXPECT_EQ(manager->TimeScaleAffectorCount(), 0);
    EXPECT_FLOAT_EQ(brute->NavMeshAgent()->Speed(), 3.0f);
}

}  // namespace
}  // namespace game::test
