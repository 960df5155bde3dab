/*
 * Plays the walk that follows a drawn stroke. Tests take the fixture's current player, draw to the
 * finish so that the manager goes from drawing into Game, then step frames and read his states and
 * position. The points left in draw->Points() measure how much of the path he still has to walk.
 * Order matters: damage counts only in Game, so the stroke comes before any hit that is meant to
 * hurt him.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavMeshAgent.h"
#include "game/actors/Player.h"
#include "tests/game/actors/BuildFromJson.h"
#include "tests/game/input/DrawFixture.h"

namespace game {
namespace {

using eng::Vector3;
using testing::DrawFixture;

class PlayerWalkTest : public DrawFixture {};

TEST_F(PlayerWalkTest, WalksTheDrawnPathAndStopsAtTheFinish) {
    Player* player = CurrentPlayer();
    // DragAlongToZ leaves the finger down. Reaching the finish is what completes the stroke, so
    // Game is already set here without a release or a stepped frame.
    DragAlongToZ(FinishPos().z);
    ASSERT_EQ(manager->GameState().Value(), GameStates::Game);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), manager->Config().GameTimeScaleDefault);

    bool walked = false;
    int frames = 0;
    // The cap of 5000 frames turns a stuck soldier into a failed assertion below instead of an
    // endless loop.
    for (; frames < 5000 && draw->Points().Count() > 0; ++frames) {
        Step(1);
        if (player->MovingState().Value() == MovingStates::Moving) {
            walked = true;
            EXPECT_EQ(player->ControlState().Value(), Player::ControlStates::Input);
        }
    }
    ASSERT_EQ(draw->Points().Count(), 0) << "the path is used up";
    EXPECT_TRUE(walked);
    Step(2);
    EXPECT_LT(Vector3::Distance(player->Transform().Position(), FinishPos()),
              input->ReachedPointDist() + 0.05f);
    EXPECT_EQ(player->ControlState().Value(), Player::ControlStates::None);
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Idle);
    // He turned to walk along the path: straight ahead (+z) on this field.
    EXPECT_GT(Vector3::Dot(player->Transform().Forward(), Vector3::Forward()), 0.99f);
}

// A body across the path (a crate, an enemy standing on it) must not leave him pushing with his gun
// down: after a moment without headway he stands, so his weapon may fire, and walks on once it is gone.
TEST_F(PlayerWalkTest, ASoldierPressedAgainstABodyOnHisPathStandsUntilTheWayClears) {
    Player* player = CurrentPlayer();
    DragAlongToZ(FinishPos().z);
    ASSERT_EQ(manager->GameState().Value(), GameStates::Game);
    Step(20);
    ASSERT_EQ(player->MovingState().Value(), MovingStates::Moving);
    const float z = player->Transform().Position().z;
    // With carving off, the mesh and the drawn path stay as they were, and blocksAgents alone
    // holds him. The box is 6 m wide, too wide to slip round while following the line.
    eng::GameObject* body = testing::BuildFromJson(assets, {{"name", "Body"},
                                                            {"components",
                                                             {{{"type", "NavMeshObstacle"},
                                                               {"size", {6, 2, 0.6}},
                                                               {"center", {0, 1, 0}},
                                                               {"carving", false},
                                                               {"blocksAgents", true}}}}});
    // The box is 0.6 m deep and centred 1 m ahead, so its near face is at z + 0.7. A position
    // below z + 1 afterwards shows that he did not pass through.
    body->Transform().SetPosition({StartPos().x, 0, z + 1.0f});
    Step(240);
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Idle) << "blocked, he stands";
    EXPECT_LT(player->Transform().Position().z, z + 1.0f);
    EXPECT_GT(draw->Points().Count(), 0) << "the rest of his path is kept";

    // No new stroke is drawn after this: he must resume by himself from the points that were kept.
    eng::Destroy(body);
    Step(30);
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Moving) << "the way is clear: he walks on";
}

TEST_F(PlayerWalkTest, ATurnSpeedOfZeroLeavesTheSoldierFacingAsHeWasWithoutBreakingHisRotation) {
    Player* player = CurrentPlayer();
    eng::test::FieldSetter<float> noTurning("_movingRotationSpeed", 0);
    player->Reflect(noTurning);
    // He starts facing +x, at a right angle to the path along +z. Had he turned to the path, the
    // dot product below would be near 0 instead of 1.
    player->Transform().SetRotation(eng::Quaternion::LookRotation(Vector3::Right()));
    DragAlongToZ(FinishPos().z);
    Step(120);
    ASSERT_EQ(player->MovingState().Value(), MovingStates::Moving);
    const eng::Quaternion r = player->Transform().Rotation();
    // Looked at before the facing, because a NaN in the rotation would also fail the dot product,
    // but without naming the cause.
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w));
    EXPECT_GT(Vector3::Dot(player->Transform().Forward(), Vector3::Right()), 0.99f);
    EXPECT_GT(player->Transform().Position().z, StartPos().z + 0.5f) << "he still walks the path";
}

TEST_F(PlayerWalkTest, TakesDamageOnlyInPlay) {
    Player* player = CurrentPlayer();
    const int full = player->HealthPoints().Value();
    player->MakeDamage(10);
    EXPECT_EQ(player->HealthPoints().Value(), full) << "drawing: no damage";
    DragAlongToZ(FinishPos().z);
    ASSERT_EQ(manager->GameState().Value(), GameStates::Game);
    player->MakeDamage(10);
    // Measured against the health read before both hits, so a first hit that was merely delayed
    // would show here as full - 20.
    EXPECT_EQ(player->HealthPoints().Value(), full - 10);
}

TEST_F(PlayerWalkTest, DeathCompletesTheStageAsLostAndIsRecordedRelativeToTheChunk) {
    Player* player = CurrentPlayer();
    DragAlongToZ(FinishPos().z);
    Step(30);
    // Read just before the fatal hit with no frame between, which is why the recorded position can
    // be compared exactly.
    const Vector3 at = player->Transform().Position();
    player->MakeDamage(1000);
    ASSERT_TRUE(player->IsDead());
    ASSERT_TRUE(manager->LevelFinishResultValue().Value().has_value());
    EXPECT_EQ(manager->LevelFinishResultValue().Value()->ResultType, LevelResultTypes::Lose);
    ASSERT_TRUE(manager->DeathPos().Value().has_value());
    EXPECT_EQ(*manager->DeathPos().Value(), at - chunk->Transform().Position());
    EXPECT_FALSE(player->NavMeshAgent()->Enabled());
    // The level end keeps a dead soldier's agent off.
    Step(200);
    EXPECT_FALSE(player->NavMeshAgent()->Enabled());
}

TEST_F(PlayerWalkTest, ReturnedAndRentedAgainTheSoldierReportsOneDeathOnly) {
    Player* first = CurrentPlayer();
    manager->ReturnPlayerToPool();
    EXPECT_EQ(CurrentPlayer(), nullptr);
    manager->CreatePlayer();
    Player* again = CurrentPlayer();
    ASSERT_EQ(again, first) << "the pool hands the same soldier back";
    // The re-rented soldier is put back at the start first, since a stroke takes its first point
    // only near him.
    manager->MovePlayerToChunkStartPos();
    EXPECT_EQ(again->Transform().Position(), StartPos());
    int losses = 0;
    auto counted = manager->OnLevelFailedAsObservable().Subscribe([&](const LevelData&) { ++losses; });
    DragAlongToZ(FinishPos().z);
    again->MakeDamage(1000);
    // A long run after the death gives a second report time to arrive, such as one from a
    // subscription left over from his first rental.
    Step(600);
    EXPECT_EQ(losses, 1);
}

}  // namespace
}  // namespace game
