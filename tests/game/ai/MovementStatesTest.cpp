// Patrol routes: the loop with its stays, a point the agent cannot reach, a
// route emptied while walking.
#include <gtest/gtest.h>

#include <set>

#include "AiFixture.h"
#include "engine/core/Transform.h"
#include "game/actors/MovingStates.h"
#include "game/ai/ActorAI.h"
#include "game/ai/states/AIPatrolState.h"

namespace game::test {
namespace {

class PatrolTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        eng::GameObject& t = Template(EnemyWith(
            "Patroller", {{{"type", "AIPatrolState"}, {"_stayTime", 1.0}, {"_distanceCheckTreshold", 0.3}}}));
        enemy = &Rent(t, {0, 0, 0});
        patrol = enemy->GameObject().GetComponent<AIPatrolState>();
        EnterGame();
    }
    float DistanceTo(const eng::Vector3& p) const {
        eng::Vector3 d = enemy->Transform().Position() - p;
        d.y = 0;
        return d.Magnitude();
    }

    EnemyBase* enemy = nullptr;
    AIPatrolState* patrol = nullptr;
};

TEST_F(PatrolTest, WalksThePointsInALoopAndStaysAtEach) {
    const eng::Vector3 a{4, 0, 0}, b{4, 0, 4}, c{0, 0, 4};
    patrol->SetWayPoints({a, b, c});
    std::vector<int> visited;
    ASSERT_TRUE(StepUntil(
        [&] {
            const int index = patrol->CurrentWaypointIndex();
            if (index >= 0 && (visited.empty() || visited.back() != index)) visited.push_back(index);
            return visited.size() >= 5;
        },
        60 * 30));
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));

    // At a point the actor stands for the stay before it sets out again.
    ASSERT_TRUE(StepUntil(
        [&] {
            return patrol->CurrentWaypointIndex() == 1 && enemy->MovingState().Value() == MovingStates::Idle;
        },
        60 * 10));
    EXPECT_LT(DistanceTo(b), 0.5f);
    const eng::Vector3 standing = enemy->Transform().Position();
    Step(40);  // 0.67 s of the 1 s stay
    EXPECT_LT(eng::Vector3::Distance(standing, enemy->Transform().Position()), 0.05f);
    EXPECT_EQ(patrol->CurrentWaypointIndex(), 1);
    Step(40);
    EXPECT_EQ(patrol->CurrentWaypointIndex(), 2);
}

TEST_F(PatrolTest, AnUnreachablePointCountsAsReachedAndTheRouteGoesOn) {
    const eng::Vector3 far{200, 0, 200};  // no mesh within reach of it
    patrol->SetWayPoints({{3, 0, 0}, far, {0, 0, 3}});
    std::set<int> seen;
    ASSERT_TRUE(StepUntil(
        [&] {
            seen.insert(patrol->CurrentWaypointIndex());
            return patrol->CurrentWaypointIndex() == 2;
        },
        60 * 20));
    EXPECT_TRUE(seen.count(1));
    EXPECT_LT(DistanceTo({200, 0, 200}), 300.0f);  // it never walked off the plate
    EXPECT_LT(std::abs(enemy->Transform().Position().x), 21.0f);
}

TEST_F(PatrolTest, AnEmptiedRouteMeansStandingStill) {
    patrol->SetWayPoints({{5, 0, 0}, {5, 0, 5}});
    Step(30);
    ASSERT_TRUE(patrol->IsActive());
    patrol->ClearPoints();
    EXPECT_TRUE(patrol->CanExit());
    Step(60 * 8);  // through every stay that was pending: nothing divides by an empty route
    EXPECT_EQ(enemy->MovingState().Value(), MovingStates::Idle);
    const eng::Vector3 at = enemy->Transform().Position();
    Step(60);
    EXPECT_LT(eng::Vector3::Distance(at, enemy->Transform().Position()), 0.05f);
}

}  // namespace
}  // namespace game::test
