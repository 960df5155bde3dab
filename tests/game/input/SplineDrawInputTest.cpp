/*
 * Follows a stroke from touch to stored path. Begin, Drag and End send pointer events that grow,
 * shrink or reject a chain of points on the navigation mesh. A chain that comes within reach of
 * the finish becomes the path to walk and moves the manager to Game, while a release short of it
 * drops the chain. A copy relative to the chunk stays in PrevWrongPoints for the next attempt and
 * is trimmed at death. Several tests compare the chain before and after a single event to pin down
 * one rule.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "game/actors/Player.h"
#include "tests/game/actors/BuildFromJson.h"
#include "tests/game/input/DrawFixture.h"

namespace game {
namespace {

using eng::Vector3;
using testing::DrawFixture;

// Allows for float rounding in points built by repeated normalising and adding; exact equality is
// kept for values that are copied.
constexpr float kEps = 1e-4f;

// Distance on the ground plane only. Finger positions are given at y = 0, while chain points come
// from the mesh and may lie at another height.
float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class SplineDrawInputTest : public DrawFixture {};

TEST_F(SplineDrawInputTest, StraightDragStepsExactlyAndCompletesBeforeRelease) {
    int drawCompletes = 0;
    // Counts entries into Game, so a stroke completed once at the finish and again on release
    // would give 2.
    auto counted = manager->GameState().SubscribeChanges([&](const GameStates& s) {
        if (s == GameStates::Game) ++drawCompletes;
    });
    Begin(StartPos());
    ASSERT_EQ(draw->InputPointsPoints().Count(), 1) << "the first point lies at the soldier";
    const Vector3 first = draw->InputPointsPoints()[0];
    std::vector<Vector3> lastChain;
    // Moves of 0.3 m are shorter than a step, so some events add no point. The loop ends when the
    // input goes inactive; the bound 3 m past the finish makes a stroke that never completes fail
    // the next assertion.
    for (float z = StartPos().z + 0.3f; z <= FinishPos().z + 3 && draw->IsInputActive().Value(); z += 0.3f) {
        lastChain = Chain();
        Drag({3, 0, z});
    }
    ASSERT_FALSE(draw->IsInputActive().Value()) << "the stroke completes with the finger still down";
    EXPECT_EQ(manager->GameState().Value(), GameStates::Game);

    const std::vector<Vector3>& path = draw->Points().Items();
    ASSERT_GE(path.size(), 3u);
    EXPECT_EQ(path.front(), first);
    EXPECT_EQ(path.back(), FinishPos()) << "the finish itself ends the path";
    // The last segment is left out, because it runs from the last full step to the finish and may
    // have another length. With five points, i goes from 0 to 2 and the segment from 3 to 4 is
    // skipped.
    for (size_t i = 0; i + 2 < path.size(); ++i)
        EXPECT_NEAR(Vector3::Distance(path[i], path[i + 1]), kStep, kEps) << "segment " << i;
    // The step that landed within reach of the finish is the last drawn point.
    EXPECT_LE(Vector3::Distance(path[path.size() - 2], FinishPos()), draw->LastPointDistFromFinish());
    // The point before it must still be out of reach, or the stroke should have completed one step
    // earlier.
    EXPECT_GT(Vector3::Distance(path[path.size() - 3], FinishPos()), draw->LastPointDistFromFinish());

    // The finger goes on and is lifted: nothing more happens.
    Drag({3, 0, 6});
    End({3, 0, 6});
    EXPECT_EQ(draw->Points().Items(), path);
    EXPECT_EQ(drawCompletes, 1);
    EXPECT_EQ(draw->PrevWrongPoints().Count(), static_cast<int>(path.size()));
}

TEST_F(SplineDrawInputTest, OneFarEventAddsCollinearStepsUpToLessThanOneStepShort) {
    Begin(StartPos());
    // The start is at z = -10, so five steps of about 1 m use up 5 m and the remaining 0.5 m is
    // too short for a sixth.
    const Vector3 finger(3, 0, -4.5f);
    Drag(finger);
    const std::vector<Vector3> chain = Chain();
    ASSERT_EQ(chain.size(), 6u) << "5.5 m ahead: five full steps after the first point";
    // The steps head for the finger's point on the mesh.
    const Vector3 dir = (draw->CurInputPoint().Value() - chain[0]).Normalized();
    for (size_t i = 1; i < chain.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(chain[i - 1], chain[i]), kStep, kEps);
        // The cross product of two unit vectors has the sine of their angle as its length, so 1e-3
        // allows about 0.06 degrees off the line.
        EXPECT_NEAR(Vector3::Cross((chain[i] - chain[0]).Normalized(), dir).Magnitude(), 0, 1e-3f)
            << "point " << i << " leaves the line";
    }
    EXPECT_LT(Flat(chain.back(), finger), kStep);
    EXPECT_FALSE(draw->IsInputInvalid().Value());
}

TEST_F(SplineDrawInputTest, MovingBackRemovesOnePointPerEvent) {
    Begin(StartPos());
    Drag({3, 0, -4.5f});
    const std::vector<Vector3> before = Chain();
    ASSERT_EQ(before.size(), 6u);
    // Closer to the second-to-last point than the last point is.
    Drag({3, 0, before[4].z - 0.2f});
    const std::vector<Vector3> after = Chain();
    ASSERT_EQ(after.size(), 5u);
    // This form of std::equal reads as many elements from before as after holds, which the two
    // size checks keep in bounds.
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin()));
}

TEST_F(SplineDrawInputTest, BlockedStraightLineIsRoutedThroughThePathCorners) {
    Begin(StartPos());
    Drag({3, 0, -3});
    const Vector3 last = Chain().back();
    const Vector3 behindWall(-5, 0, 2);
    eng::NavMeshPath expected;
    eng::NavMeshHit target;
    ASSERT_TRUE(eng::NavMesh::SamplePosition(behindWall, target, 0.2f));
    // The expected route starts at the chain's last point, not at the soldier, because that is
    // where the new stretch joins on.
    ASSERT_TRUE(eng::NavMesh::CalculatePath(last, target.position, eng::NavMesh::AllAreas, expected));
    ASSERT_EQ(expected.status, eng::NavMeshPathStatus::Complete);
    // Two corners would be a plain straight line; a third proves that the detour is really being
    // tested.
    ASSERT_GE(expected.corners.size(), 3u) << "the wall bends the path";
    const size_t before = Chain().size();

    Drag(behindWall);
    const std::vector<Vector3> chain = Chain();
    ASSERT_GT(chain.size(), before);
    EXPECT_FALSE(draw->IsInputInvalid().Value());
    // Every corner after the start is in the chain, in order, and the chain ends on the last.
    size_t from = before;
    // Corner 0 is the start of the route, which the chain already holds as its last point.
    for (size_t c = 1; c < expected.corners.size(); ++c) {
        const auto found =
            std::find_if(chain.begin() + static_cast<long>(from), chain.end(),
                         [&](const Vector3& p) { return Vector3::Distance(p, expected.corners[c]) < kEps; });
        ASSERT_NE(found, chain.end()) << "corner " << c << " is missing";
        // Searching on from behind the match is what enforces the order of the corners.
        from = static_cast<size_t>(found - chain.begin()) + 1;
    }
    EXPECT_LT(Vector3::Distance(chain.back(), expected.corners.back()), kEps);
    // Starting at before includes the join between the old chain and the routed part. Only an
    // upper limit is checked, since a segment that ends at a corner may be shorter than a step.
    for (size_t i = before; i < chain.size(); ++i)
        EXPECT_LE(Vector3::Distance(chain[i - 1], chain[i]), kStep + kEps) << "routed segment " << i;
}

TEST_F(SplineDrawInputTest, UnreachableGroundLeavesTheChainUnchangedAndInvalid) {
    Begin(StartPos());
    Drag({3, 0, -3});
    const std::vector<Vector3> before = Chain();
    // The island beyond the gap has navigation mesh, but no path leads there: a partial path
    // towards the gap's edge must not be drawn.
    Drag({3, 0, 11});
    EXPECT_EQ(Chain(), before);
    EXPECT_TRUE(draw->IsInputInvalid().Value());
    // Back over reachable ground the input is valid again.
    Drag({3, 0, -2.5f});
    EXPECT_FALSE(draw->IsInputInvalid().Value());
}

TEST_F(SplineDrawInputTest, GroundWithoutMeshUnderTheFingerIsInvalid) {
    Begin(StartPos());
    Drag({3, 0, -6});
    const std::vector<Vector3> before = Chain();
    Drag({-4, 0, 0});  // under the wall: carved out of the mesh
    // Here the point itself is off the mesh, unlike the island, where there is mesh but no route.
    EXPECT_TRUE(draw->IsInputInvalid().Value());
    EXPECT_EQ(Chain(), before);
}

TEST_F(SplineDrawInputTest, StrokeStartingFarFromTheSoldierBeginsWhenItReachesHim) {
    // This touch is 6 m to the side of him: the input goes active but takes no point until the
    // finger comes within FirstPointDistFromPlayer.
    Begin({-3, 0, -10});
    EXPECT_TRUE(draw->IsInputActive().Value());
    EXPECT_EQ(draw->InputPointsPoints().Count(), 0);
    Drag({1.5f, 0, -10});
    ASSERT_EQ(draw->InputPointsPoints().Count(), 1);
    EXPECT_LE(Vector3::Distance(draw->InputPointsPoints()[0], StartPos()), draw->FirstPointDistFromPlayer());
}

TEST_F(SplineDrawInputTest, ReleaseShortOfTheFinishDiscardsTheStroke) {
    DragAlongToZ(-2);
    ASSERT_GT(draw->InputPointsPoints().Count(), 2);
    // Drops the buzzes of the points drawn so far, leaving only what the release plays to be
    // counted.
    haptics->Clear();
    End({3, 0, -2});
    EXPECT_EQ(draw->InputPointsPoints().Count(), 0);
    EXPECT_EQ(draw->Points().Count(), 0);
    EXPECT_FALSE(draw->IsInputActive().Value());
    EXPECT_EQ(manager->GameState().Value(), GameStates::Draw);
    EXPECT_EQ(haptics->Count(eng::HapticPattern::LightImpact), 1) << "the complete haptic still plays";

    // Fewer than two points: discarded without a haptic.
    Begin(StartPos());
    haptics->Clear();
    End(StartPos());
    EXPECT_EQ(haptics->Requests().size(), 0u);
}

TEST_F(SplineDrawInputTest, StrokesAreTakenOnlyWhileDrawing) {
    DragAlongToZ(FinishPos().z);
    ASSERT_EQ(manager->GameState().Value(), GameStates::Game);
    // Copied by value, so the comparison below is against the path as it was before the second
    // stroke.
    const std::vector<Vector3> walking = draw->Points().Items();
    Begin(StartPos());
    Drag({3, 0, -5});
    End({3, 0, -5});
    EXPECT_FALSE(draw->IsInputActive().Value());
    EXPECT_EQ(draw->Points().Items(), walking) << "a stroke in play would stop the soldier mid-walk";
}

TEST_F(SplineDrawInputTest, LevelStartAndWinClearWhatTheyShould) {
    DragAlongToZ(FinishPos().z);
    ASSERT_GT(draw->PrevWrongPoints().Count(), 0);
    manager->SetGameState(GameStates::LevelResult);
    EXPECT_EQ(draw->Points().Count(), 0);
    EXPECT_GT(draw->PrevWrongPoints().Count(), 0) << "kept for the next attempt";
    // The stage is won from Game, so the state is put back after the LevelResult check.
    manager->SetGameState(GameStates::Game);
    manager->CompleteStage(true);
    EXPECT_EQ(draw->PrevWrongPoints().Count(), 0) << "a won level shows no previous path";
}

TEST_F(SplineDrawInputTest, PreviousPathIsStoredRelativeToTheChunk) {
    // Moved before drawing, as with a chunk at the origin relative and world positions would be
    // the same and the test would prove nothing.
    chunk->Transform().SetPosition({0, 0, 0.5f});
    DragAlongToZ(FinishPos().z);
    ASSERT_EQ(draw->PrevWrongPoints().Count(), draw->Points().Count());
    for (int i = 0; i < draw->Points().Count(); ++i)
        EXPECT_EQ(draw->PrevWrongPoints()[i], draw->Points()[i] - Vector3(0, 0, 0.5f));
}

TEST_F(SplineDrawInputTest, DeathTrimKeepsTheStretchWalkedBeforeDying) {
    DragAlongToZ(FinishPos().z);
    const std::vector<Vector3> walked = draw->PrevWrongPoints().Items();
    const int total = static_cast<int>(walked.size());
    // Walk until three points are left, then die.
    for (int frame = 0; frame < 4000 && draw->Points().Count() > 3; ++frame)
        Step(1);
    ASSERT_EQ(draw->Points().Count(), 3);
    CurrentPlayer()->Kill();
    // Points not yet reached are cut from the end: of 12 stored points with 3 still to walk, the
    // first 9 remain.
    ASSERT_EQ(draw->PrevWrongPoints().Count(), total - 3);
    EXPECT_TRUE(std::equal(draw->PrevWrongPoints().begin(), draw->PrevWrongPoints().end(), walked.begin()));
    ASSERT_TRUE(manager->LevelFinishResultValue().Value().has_value());
    EXPECT_EQ(manager->LevelFinishResultValue().Value()->ResultType, LevelResultTypes::Lose);
}

TEST_F(SplineDrawInputTest, DrawHapticsAreRateLimitedOnTheRealClock) {
    Begin(StartPos());
    haptics->Clear();
    // One new point every 0.1 s of real time: with a 0.15 s limit at most every second one buzzes.
    for (int i = 1; i <= 6; ++i) {
        Step(1, 0.1f);
        // The extra 0.05 m puts the finger just past a whole step, so rounding cannot cost a point
        // and each event adds exactly one.
        Drag({3, 0, StartPos().z + static_cast<float>(i) + 0.05f});
    }
    ASSERT_EQ(draw->InputPointsPoints().Count(), 7);
    // A point 0.1 s after a buzz falls inside the limit and the next, at 0.2 s, is past it, so six
    // points give three buzzes.
    EXPECT_EQ(haptics->Count(eng::HapticPattern::LightImpact), 3);
    Step(11, 0.1f);
    Drag({3, 0, StartPos().z + 7.05f});
    EXPECT_EQ(haptics->Count(eng::HapticPattern::LightImpact), 4) << "after a pause the next point buzzes";
}

TEST(SplineDrawInputConfig, NonPositiveStepIsRejected) {
    eng::Engine engine;
    eng::LogCapture log;
    // Built detached so that the field is already zero when the component joins the scene and its
    // value is checked.
    auto holder = eng::GameObject::CreateDetached("UI");
    auto* draw = holder->AddComponent<SplineDrawInput>();
    eng::test::FieldSetter<float> zero("_pointsMinDist", 0);
    draw->Reflect(zero);
    engine.ActiveScene().AddRoot(std::move(holder));
    // A step of zero length would never bring the chain nearer to the finger, so 1 is used instead
    // and the error is logged once.
    EXPECT_FLOAT_EQ(draw->PointsMinDist(), 1.0f);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "_pointsMinDist"), 1);
    engine.ActiveScene().DestroyAll();
}

}  // namespace
}  // namespace game
