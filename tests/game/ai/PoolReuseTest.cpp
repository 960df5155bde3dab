// One enemy returned to the pool in the middle of a charge, of a pause and of
// a patrol stay comes back clean each time: its charge at Enter, its agent
// free to move, no state current, nothing of the last life still scheduled,
// no time-scale pull left behind.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "game/ai/ActorAI.h"
#include "game/ai/states/AIPatrolState.h"
#include "game/ai/states/AIStandingIdle.h"
#include "game/ai/states/AIStateCharge.h"

namespace game::test {
namespace {

class PoolReuseTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        brute = &Template(EnemyWith(
            "Brute",
            {{{"type", "AIPatrolState"},
              {"_priotity", 10},
              {"_stayTime", 2},
              {"_distanceCheckTreshold", 0.3}},
             {{"type", "AIStandingIdle"}, {"_priotity", 5}, {"_stateDurationRange", {3, 3}}}},
            {{{"name", "Charge"},
              {"components",
               {{{"type", "SphereCollider"}, {"radius", 0.8}, {"center", {0, 0.9, 0.4}}, {"isTrigger", true}},
                {{"type", "AIStateCharge"},
                 {"_priotity", 0},
                 {"_minDistanceToCharge", 3},
                 {"_maxDistanceToCharge", 8},
                 {"_cooldownTime", 4}}}}}}));
        EnterGame();
    }

    struct Parts {
        EnemyBase* enemy;
        ActorAI* ai;
        AIStateCharge* charge;
        AIStandingIdle* idle;
        AIPatrolState* patrol;
    };
    Parts RentBrute(const eng::Vector3& at) {
        EnemyBase& e = Rent(*brute, at);
        return {&e, e.GameObject().GetComponent<ActorAI>(),
                e.GameObject().GetComponentInChildren<AIStateCharge>(),
                e.GameObject().GetComponent<AIStandingIdle>(), e.GameObject().GetComponent<AIPatrolState>()};
    }
    void ExpectClean(const Parts& p, int pendingBefore) {
        EXPECT_EQ(p.ai->CurrentState(), nullptr);
        EXPECT_EQ(p.charge->CurrentSubState().Value(), AIStateCharge::SubState::Enter);
        EXPECT_FALSE(p.charge->IsOnCooldown());
        EXPECT_EQ(p.charge->ChargeFx(), nullptr);
        EXPECT_FALSE(p.enemy->NavMeshAgent()->IsStopped());
        EXPECT_FLOAT_EQ(p.enemy->NavMeshAgent()->Speed(), 3.0f);
        EXPECT_EQ(manager->TimeScaleAffectorCount(), 0);
        EXPECT_LE(eng::Scheduler::Current().PendingCount(), pendingBefore);
    }

    eng::GameObject* brute = nullptr;
};

TEST_F(PoolReuseTest, ReturnedMidChargeMidPauseAndMidPatrolItComesBackClean) {
    SoldierAt({0, 0, -15}, {0, 0, 1});  // out of reach: nothing charges unless the test moves him
    Step();
    const int pending = eng::Scheduler::Current().PendingCount();

    // Mid-charge.
    Parts p = RentBrute({0, 0, 0});
    SoldierAt({0, 0, 7}, {0, 0, -1});
    ASSERT_TRUE(StepUntil(
        [&] { return p.charge->CurrentSubState().Value() == AIStateCharge::SubState::Charging; }, 30));
    Step(3);
    ASSERT_EQ(manager->TimeScaleAffectorCount(), 1);
    p.enemy->ReturnToPool();
    SoldierAt({0, 0, -15}, {0, 0, 1});
    Step(60 * 5);  // past the cooldown and rest the last life would have run
    p = RentBrute({5, 0, 0});
    ExpectClean(p, pending);

    // Mid-pause: the idle state brakes the agent.
    Step();
    ASSERT_EQ(p.ai->CurrentState(), p.idle);
    ASSERT_TRUE(p.enemy->NavMeshAgent()->IsStopped());
    p.enemy->ReturnToPool();
    p = RentBrute({-5, 0, 0});
    ExpectClean(p, pending);

    // Mid-patrol stay: a parked patroller advances nothing.
    p.patrol->SetWayPoints({{-5, 0, 2}, {-5, 0, 6}});
    ASSERT_TRUE(StepUntil([&] { return p.ai->CurrentState() == p.patrol; }, 60 * 4));
    ASSERT_TRUE(StepUntil(
        [&] {
            return p.patrol->IsActive() && p.patrol->CurrentWaypointIndex() == 0 &&
                   p.enemy->MovingState().Value() == MovingStates::Idle;
        },
        60 * 5));
    p.enemy->ReturnToPool();
    const int index = p.patrol->CurrentWaypointIndex();
    Step(60 * 5);
    EXPECT_EQ(p.patrol->CurrentWaypointIndex(), index);
    p = RentBrute({5, 0, 5});
    ExpectClean(p, pending);
}

}  // namespace
}  // namespace game::test
