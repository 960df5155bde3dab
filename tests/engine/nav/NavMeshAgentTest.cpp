// NavMeshAgent on the fixture's mesh, driven frame by frame.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavFixture.h"

namespace eng::test {
namespace {

using NavMeshAgentTest = NavFixture;

// Fails when a step moved the agent across the wall's line outside the gap
// (between gapMinX and gapMaxX).
struct CrossingWatch {
    float gapMinX;
    float gapMaxX;
    // Where the agent was at the previous call. It must start at the agent's real position, or the
    // first call would measure a step that never happened.
    Vector3 last;
    int crossings = 0;

    // Call it after each frame: it compares two successive positions and takes the step between
    // them as a straight line.
    void See(Vector3 p) {
        // Exactly z = 0 counts as north. The two sides differ here, so p.z - last.z below cannot
        // be zero.
        if ((last.z < 0) != (p.z < 0)) {
            // The x where the step meets z = 0. From (3.8, -0.1) to (4.2, 0.1) in x and z: 3.8 +
            // 0.4 * 0.1 / 0.2 = 4.0, inside the gap 3..5.
            const float x = last.x + (p.x - last.x) * (0.0f - last.z) / (p.z - last.z);
            EXPECT_GT(x, gapMinX) << "crossed the wall at x = " << x;
            EXPECT_LT(x, gapMaxX) << "crossed the wall at x = " << x;
            ++crossings;
        }
        last = p;
    }
};

TEST_F(NavMeshAgentTest, ArrivesBeyondTheGapWithinItsStoppingDistance) {
    NavMeshAgent* agent = AddAgent(kSouth, 0.5f);
    ASSERT_TRUE(agent->IsOnNavMesh());
    // The path is there as soon as this returns: the checks below run before any frame has been
    // stepped.
    ASSERT_TRUE(agent->SetDestination(kNorth));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(agent->PathPending());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    // The straight line is 10 m, but it runs into the wall at x = 0. The way round by the gap's
    // near edge at x = 3 is about 11.7 m.
    EXPECT_GT(agent->RemainingDistance(), Vector3::Distance(kSouth, kNorth));
    EXPECT_NEAR(Vector3::Distance(agent->Destination(), kNorth), 0.0f, 0.15f);

    CrossingWatch watch{kGapMinX, kGapMaxX, agent->Transform().Position()};
    float topSpeed = 0.0f;
    const bool arrived = StepUntil(20.0f, [&] {
        watch.See(agent->Transform().Position());
        topSpeed = std::max(topSpeed, agent->Velocity().Magnitude());
        // Both conditions are needed: an agent may come within its stopping distance while it is
        // still moving, and the test wants it there and at rest.
        return agent->RemainingDistance() <= agent->StoppingDistance() &&
               agent->Velocity().Magnitude() < 0.05f;
    });
    ASSERT_TRUE(arrived);
    // One crossing means it went through the gap once and did not swing back over the line.
    EXPECT_EQ(watch.crossings, 1);
    EXPECT_LE(Vector3::Distance(agent->Transform().Position(), kNorth), 0.5f + 0.1f);
    EXPECT_LE(topSpeed, agent->Speed() + 0.01f);
    // The lower bound keeps the check above from passing for an agent that merely crawls.
    EXPECT_GT(topSpeed, agent->Speed() * 0.8f);
    // It turned to face where it walked: north, more or less.
    EXPECT_GT(agent->Transform().Forward().z, 0.0f);
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongTheWallInsteadOfPassingThrough) {
    // The moves lead from x = -3 to about x = -1, in front of the west wall, which spans x =
    // -14..3, so the gap cannot let the agent through.
    NavMeshAgent* agent = AddAgent({-3.0f, 0.0f, -1.5f});
    ASSERT_TRUE(agent->IsOnNavMesh());
    const Vector3 start = agent->Transform().Position();
    for (int i = 0; i < 20; ++i)
        agent->Move({0.1f, 0.0f, 0.3f});  // 2 m east, 6 m north
    const Vector3 end = agent->Transform().Position();
    EXPECT_LT(end.z, -kWallHalfThickness);      // still south of the wall
    EXPECT_GT(end.z, -1.2f);                    // but pressed up to it
    EXPECT_NEAR(end.x - start.x, 2.0f, 0.05f);  // the sideways part survives
    // Move updates the agent's own simulated position together with the transform.
    EXPECT_NEAR(agent->NextPosition().x, end.x, 1e-4f);
    // Move ignores the path and needs no frame step.
    EXPECT_FALSE(agent->HasPath());
}

TEST_F(NavMeshAgentTest, KeepsItsDestinationAcrossARebuildThatMovedTheWall) {
    NavMeshAgent* agent = AddAgent(kSouth, 0.3f);
    ASSERT_TRUE(agent->SetDestination(kNorth));
    // A condition that is never met makes StepUntil run out its time; here that is half a second
    // of walking.
    StepUntil(0.5f, [] { return false; });
    // If the agent had already passed the old gap, the rebuild would prove nothing, so the test
    // stops here in that case.
    ASSERT_LT(agent->Transform().Position().z, -1.0f);  // still on the way to the old gap

    // The wall shifts 3 m east: the old gap is closed, the new one is at x = 6..8.
    for (GameObject* wall : {wallWest, wallEast})
        wall->Transform().Translate({3.0f, 0.0f, 0.0f});
    // No frame is stepped before the checks below, so the build itself has to attach the agent
    // again and plan its path anew.
    builder->BuildNow();
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(Vector3::Distance(agent->Destination(), kNorth), 0.0f, 0.15f);

    // The walls now span -11..6 and 8..15. They still reach past the ground's edges at x = -10 and
    // 10, so the new gap is the one way north.
    CrossingWatch watch{kGapMinX + 3.0f, kGapMaxX + 3.0f, agent->Transform().Position()};
    ASSERT_TRUE(StepUntil(20.0f, [&] {
        watch.See(agent->Transform().Position());
        // The stopping distance of 0.3 plus 0.1 of slack.
        return Vector3::Distance(agent->Transform().Position(), kNorth) <= 0.4f;
    }));
    EXPECT_EQ(watch.crossings, 1);
}

TEST_F(NavMeshAgentTest, AnAgentKeepsItsSpeedThroughARebuildInEveryFrame) {
    // The same half-second walk from rest twice: under a mesh left alone, then under one rebuilt
    // in every frame (as under a platform that never stops), where it re-attaches each time.
    const Vector3 start{4.0f, 0.0f, -8.0f};
    // Start and target share x = 4, so the lane is straight and progress can be read from z alone.
    const Vector3 gap{4.0f, 0.0f, -1.0f};
    NavMeshAgent* agent = AddAgent(start);
    const auto walk = [&](bool rebuildEveryFrame) {
        // Warp puts the agent back on the start and drops the old path, so both walks cover the
        // same ground.
        EXPECT_TRUE(agent->Warp(start));
        EXPECT_TRUE(agent->SetDestination(gap));
        for (int frame = 0; frame < 25; ++frame) {
            // The request is carried out when the frame is stepped, which gives one build for each
            // of the 25 frames.
            if (rebuildEveryFrame) builder->RequestRebuild();
            engine->StepFrame(0.02f);
        }
        return agent->Transform().Position().z - start.z;
    };
    const float calm = walk(false);
    // Read after the calm walk, so that the difference counts the second walk's builds alone.
    const int builds = builder->BuildCount();
    const float rebuilt = walk(true);
    EXPECT_EQ(builder->BuildCount(), builds + 25);
    // Without a real distance here, the ratio below would compare two values near zero.
    ASSERT_GT(calm, 0.5f);
    EXPECT_GT(rebuilt, 0.9f * calm) << "re-attached from rest in every frame, it crawls";
    EXPECT_GT(agent->Velocity().Magnitude(), 1.0f);
}

TEST_F(NavMeshAgentTest, AnAgentLeftOffTheMeshByARebuildResumesItsDestinationLater) {
    NavMeshAgent* agent = AddAgent(kSouth, 0.3f);
    ASSERT_TRUE(agent->SetDestination(kNorth));
    StepUntil(0.3f, [] { return false; });
    // The box is 24 m wide, so it now covers x = 88..112, while the ground ends at x = 10 and
    // leaves nothing to build from.
    builder->SetCenter({100.0f, 0.0f, 0.0f});  // the box moves off this ground
    builder->BuildNow();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    // Off the mesh the agent must leave its transform alone, even though it still remembers where
    // it was going.
    const Vector3 held = agent->Transform().Position();
    StepUntil(0.3f, [] { return false; });
    EXPECT_EQ(agent->Transform().Position(), held);
    builder->SetCenter(Vector3::Zero());
    // SetDestination is not called again: the remembered destination alone must bring the path
    // back.
    builder->BuildNow();
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_TRUE(
        StepUntil(20.0f, [&] { return Vector3::Distance(agent->Transform().Position(), kNorth) <= 0.4f; }));
}

TEST_F(NavMeshAgentTest, CarvingObstacleBlocksThePathUntilDisabledAndRebuilt) {
    GameObject* plug = GameObject::Create("Plug");
    plug->Transform().SetPosition({4.0f, 1.0f, 0.0f});
    NavMeshObstacle* obstacle = plug->AddComponent<NavMeshObstacle>();
    // Centred on x = 4 it spans 2.8..5.2, which closes the gap 3..5 with 0.2 m to spare on both
    // sides.
    obstacle->SetSize({2.4f, 2.0f, 0.4f});
    engine->StepFrame(0.02f);  // enabling it asked for a rebuild at the frame's end
    NavMeshPath path;
    // The call also succeeds for a path that falls short of the target; only the status tells the
    // two apart.
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);

    NavMeshAgent* agent = AddAgent(kSouth);
    ASSERT_TRUE(agent->SetDestination(kNorth));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Partial);

    // Disabling merely asks for a rebuild. Until the frame is stepped, queries still answer from
    // the carved mesh.
    obstacle->SetEnabled(false);
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial) << "the mesh changes at the rebuild, not before";
    engine->StepFrame(0.02f);
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The agent was re-planned with the new mesh and now gets through.
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_TRUE(
        StepUntil(20.0f, [&] { return Vector3::Distance(agent->Transform().Position(), kNorth) < 0.5f; }));
}

TEST_F(NavMeshAgentTest, MovedObstacleRecarvesOnceItStandsStill) {
    GameObject* plug = GameObject::Create("Plug");
    plug->Transform().SetPosition({4.0f, 1.0f, -6.0f});  // on open ground, away from the gap
    plug->AddComponent<NavMeshObstacle>()->SetSize({2.4f, 2.0f, 0.4f});
    engine->StepFrame(0.02f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);

    // Counted after the obstacle's first carving, so that only the move below can add to it.
    const int builds = builder->BuildCount();
    plug->Transform().SetPosition({4.0f, 1.0f, 0.0f});  // into the gap
    engine->StepFrame(0.02f);
    EXPECT_EQ(builder->BuildCount(), builds) << "waits until the obstacle has stood still";
    // One second is enough for the obstacle to count as standing still.
    StepUntil(1.0f, [] { return false; });
    // Exactly one more: the move must not go on causing builds once the obstacle has been carved
    // at its new place.
    EXPECT_EQ(builder->BuildCount(), builds + 1);
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
}

TEST_F(NavMeshAgentTest, TwoRebuildRequestsInAFrameBuildOnce) {
    const int builds = builder->BuildCount();
    builder->RequestRebuild();
    // Like RequestRebuild, this only marks the mesh for a build; the count stays as it was until
    // the frame is stepped.
    builder->UpdateNavMesh(true);
    EXPECT_EQ(builder->BuildCount(), builds);
    engine->StepFrame(0.02f);
    EXPECT_EQ(builder->BuildCount(), builds + 1);
    // The first frame used up both requests, so a second one has nothing left to build.
    engine->StepFrame(0.02f);
    EXPECT_EQ(builder->BuildCount(), builds + 1);
}

TEST_F(NavMeshAgentTest, StoppedAgentBrakesAndKeepsItsPath) {
    NavMeshAgent* agent = AddAgent(kSouth);
    ASSERT_TRUE(agent->SetDestination(kNorth));
    StepUntil(1.0f, [] { return false; });
    agent->SetIsStopped(true);
    // Stopping is not instant: the agent gets a second to brake before its velocity is checked.
    StepUntil(1.0f, [] { return false; });
    EXPECT_LT(agent->Velocity().Magnitude(), 0.01f);
    const Vector3 held = agent->Transform().Position();
    StepUntil(0.5f, [] { return false; });
    EXPECT_LT(Vector3::Distance(agent->Transform().Position(), held), 0.01f);
    EXPECT_TRUE(agent->HasPath());
    agent->SetIsStopped(false);
    EXPECT_TRUE(
        StepUntil(20.0f, [&] { return Vector3::Distance(agent->Transform().Position(), kNorth) < 0.5f; }));

    // ResetPath with a zero velocity halts at once (an actor going idle).
    ASSERT_TRUE(agent->SetDestination(kSouth));
    StepUntil(1.0f, [] { return false; });
    agent->ResetPath();
    // ResetPath alone takes away the path; clearing the velocity as well lets the next line record
    // the resting place with no time for braking.
    agent->SetVelocity(Vector3::Zero());
    const Vector3 idle = agent->Transform().Position();
    StepUntil(0.5f, [] { return false; });
    EXPECT_FALSE(agent->HasPath());
    EXPECT_LT(Vector3::Distance(agent->Transform().Position(), idle), 0.01f);
}

TEST_F(NavMeshAgentTest, FollowsItsTransformWhenSomeoneElseMovesIt) {
    NavMeshAgent* agent = AddAgent(kSouth);
    ASSERT_TRUE(agent->SetDestination(kNorth));
    engine->StepFrame(0.02f);
    // Placed elsewhere by game code (a spawner): the agent carries on from there.
    agent->Transform().SetPosition({6.0f, 0.0f, 4.0f});
    engine->StepFrame(0.02f);
    EXPECT_LT(Vector3::Distance(agent->NextPosition(), {6.0f, 0.0f, 4.0f}), 0.2f);
    EXPECT_TRUE(agent->HasPath());
    // From (6, 4) to (0, 5) is about 6.1 m, while the path from the south was over 10 m. A value
    // below 7 shows that the path was planned again from the new place.
    EXPECT_LT(agent->RemainingDistance(), 7.0f);

    // With updatePosition off the agent simulates alone; back on, the transform catches up.
    agent->SetUpdatePosition(false);
    const Vector3 parked = agent->Transform().Position();
    StepUntil(0.5f, [] { return false; });
    EXPECT_EQ(agent->Transform().Position(), parked);
    // The simulated position goes on along the path while the transform stays parked.
    EXPECT_GT(Vector3::Distance(agent->NextPosition(), parked), 0.5f);
    agent->SetUpdatePosition(true);
    engine->StepFrame(0.02f);
    EXPECT_LT(Vector3::Distance(agent->Transform().Position(), agent->NextPosition()), 1e-3f);
}

TEST_F(NavMeshAgentTest, WarpPlacesOnTheMeshAndDropsThePath) {
    NavMeshAgent* agent = AddAgent(kSouth);
    ASSERT_TRUE(agent->SetDestination(kNorth));
    // The target hangs 0.5 m above the ground; the agent is set down on the mesh below it, keeping
    // its x.
    EXPECT_TRUE(agent->Warp({6.0f, 0.5f, 4.0f}));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(agent->Transform().Position().y, 0.0f, 0.15f);
    EXPECT_NEAR(agent->Transform().Position().x, 6.0f, 1e-3f);
    // Far from any mesh the transform still goes there, off the mesh.
    EXPECT_FALSE(agent->Warp({0.0f, 0.0f, 40.0f}));
    EXPECT_EQ(agent->Transform().Position(), (Vector3{0.0f, 0.0f, 40.0f}));
    EXPECT_FALSE(agent->IsOnNavMesh());
    // Brought back near the mesh by a plain transform write, it attaches again.
    agent->Transform().SetPosition(kSouth);
    engine->StepFrame(0.02f);
    EXPECT_TRUE(agent->IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, AgentEnabledBeforeTheFirstBuildAttachesWhenTheMeshArrives) {
    // SetUp has already built a mesh. Disabling the builder takes it away, which leaves the agent
    // as it would be before a first build.
    builder->SetEnabled(false);
    NavMeshAgent* agent = AddAgent(kSouth);
    EXPECT_FALSE(agent->IsOnNavMesh());
    // With no mesh the request is refused, so the test makes it again once the agent is attached.
    EXPECT_FALSE(agent->SetDestination(kNorth));
    builder->SetEnabled(true);  // requests a build
    engine->StepFrame(0.02f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->SetDestination(kNorth));
}

// Each call on an agent that cannot walk: disabled, or enabled far off the mesh.
struct HarmlessCase {
    const char* name;
    // True: placed on the mesh and then disabled. False: left enabled at z = 40, far past the
    // ground's edge at z = 10.
    bool disable;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const HarmlessCase& c, std::ostream* os) {
    *os << c.name;
}

class NavMeshAgentHarmlessTest : public NavFixture, public ::testing::WithParamInterface<HarmlessCase> {};

TEST_P(NavMeshAgentHarmlessTest, EveryCallIsHarmless) {
    const Vector3 start = GetParam().disable ? kSouth : Vector3{0.0f, 0.0f, 40.0f};
    NavMeshAgent* agent = AddAgent(start);
    if (GetParam().disable) {
        // Giving it a path first shows that disabling also ends a walk under way.
        ASSERT_TRUE(agent->SetDestination(kNorth));
        agent->SetEnabled(false);
    }
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(kNorth));
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Invalid);
    agent->Move({1.0f, 0.0f, 1.0f});
    agent->ResetPath();
    agent->SetVelocity({1.0f, 0.0f, 0.0f});
    agent->SetIsStopped(true);
    agent->SetIsStopped(false);
    agent->SetSpeed(5.0f);
    // With no place in the simulation, position queries fall back to the transform and speeds and
    // distances to zero. The Move and SetVelocity calls above leave no trace.
    EXPECT_EQ(agent->Transform().Position(), start);
    EXPECT_EQ(agent->Velocity(), Vector3::Zero());
    EXPECT_EQ(agent->DesiredVelocity(), Vector3::Zero());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_EQ(agent->NextPosition(), start);
    EXPECT_EQ(agent->SteeringTarget(), start);
    EXPECT_EQ(agent->Destination(), start);
    StepUntil(0.2f, [] { return false; });
    EXPECT_EQ(agent->Transform().Position(), start);
    // A build looks for agents to attach; it must pass over a disabled one and one too far from
    // the mesh.
    builder->BuildNow();  // re-attachment pass
    EXPECT_EQ(agent->Transform().Position(), start);

    // Warp moves the transform either way.
    const Vector3 elsewhere{0.0f, 0.0f, 50.0f};
    EXPECT_FALSE(agent->Warp(elsewhere));
    EXPECT_EQ(agent->Transform().Position(), elsewhere);
    // Destroyed mid-frame, it leaves nothing dangling behind.
    Destroy(&agent->GameObject());
    StepUntil(0.1f, [] { return false; });
    // The build goes through its attaching step again, now with the agent gone.
    builder->BuildNow();
}

INSTANTIATE_TEST_SUITE_P(States, NavMeshAgentHarmlessTest,
                         ::testing::Values(HarmlessCase{"Disabled", true}, HarmlessCase{"OffMesh", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshAgentTest, ManyAgentsGrowTheCrowdAndKeepWalking) {
    // More agents than the crowd first makes room for, in parallel lanes.
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> starts;
    for (int i = 0; i < 80; ++i) {
        // Twenty places 0.8 m apart from x = -8 to 7.2, in four rows from z = -8 to -5, all south
        // of the wall.
        const Vector3 at{-8.0f + 0.8f * static_cast<float>(i % 20), 0.0f,
                         -8.0f + 1.0f * static_cast<float>(i / 20)};
        NavMeshAgent* a = AddAgent(at);
        // A radius of 0.3 makes each agent 0.6 m wide, so neighbours 0.8 m apart do not overlap at
        // the start.
        a->SetRadius(0.3f);
        agents.push_back(a);
        starts.push_back(at);
    }
    for (size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->IsOnNavMesh()) << i;
        // Everyone goes 2 m east, so no two have to pass each other, and the last ends at x = 9.2,
        // still on the ground.
        ASSERT_TRUE(agents[i]->SetDestination(starts[i] + Vector3{2.0f, 0.0f, 0.0f})) << i;
    }
    StepUntil(1.5f, [] { return false; });
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_GT(agents[i]->Transform().Position().x - starts[i].x, 1.0f) << i;
    }
}

struct OutOfRangeSetting {
    const char* what;
    // A plain function pointer; the lambdas in the table below convert to it because they capture
    // nothing.
    void (*set)(NavMeshAgent& agent);
    const char* warning;  // nullptr: a setting inside its limits says nothing
    bool walks;           // whether the agent still gets under way
};

void PrintTo(const OutOfRangeSetting& c, std::ostream* os) {
    *os << c.what;
}

class NavMeshAgentLimits : public NavFixture, public ::testing::WithParamInterface<OutOfRangeSetting> {};

// Sets one value, lets the agent walk, then checks both the movement and the log. The setters take
// the bad value as it is; the limit applies where the agent uses it.
TEST_P(NavMeshAgentLimits, AreClampedWhereUsedAndReportedOncePerAgentAndField) {
    const OutOfRangeSetting& c = GetParam();
    // Made before the agent, so that a warning raised while the agent is set up is caught too.
    LogCapture log;
    NavMeshAgent* agent = AddAgent(kSouth);
    c.set(*agent);
    ASSERT_TRUE(agent->SetDestination(kNorth)) << c.what;
    StepUntil(1.0f, [] { return false; });
    // Measured over the ground only, since a standing agent may still change its height.
    Vector3 offset = agent->Transform().Position() - kSouth;
    offset.y = 0.0f;  // attaching lifts it onto the mesh surface
    const float moved = offset.Magnitude();
    if (c.walks) {
        EXPECT_GT(moved, 0.5f) << c.what;
    } else {
        EXPECT_LT(moved, 0.01f) << c.what;
    }
    if (!c.warning) {
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.what;
        return;
    }
    // The agent has been stepped for a second by now, so a count of 1 shows that the warning is
    // not repeated in each frame. The next check makes sure that it is the expected text.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.what;

    // A second agent with the same fault says so for itself.
    NavMeshAgent* other = AddAgent(kSouth + Vector3{1.0f, 0.0f, 0.0f});
    c.set(*other);
    other->SetDestination(kNorth);
    StepUntil(0.2f, [] { return false; });
    // Both objects are called 'Agent' and give the same text, so the count goes from 1 to 2.
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 2) << c.what;
}

// Speed or acceleration held at 0 keeps the agent in place. A clamped radius, height or turning
// speed still lets it walk, since moving does not depend on facing the right way.
INSTANTIATE_TEST_SUITE_P(
    Settings, NavMeshAgentLimits,
    ::testing::Values(
        OutOfRangeSetting{"inside", [](NavMeshAgent& a) { a.SetSpeed(2.0f); }, nullptr, true},
        OutOfRangeSetting{"negative speed", [](NavMeshAgent& a) { a.SetSpeed(-2.0f); },
                          "NavMeshAgent on 'Agent': speed = -2 is below 0; using 0", false},
        OutOfRangeSetting{"speed not a number", [](NavMeshAgent& a) { a.SetSpeed(NAN); },
                          "NavMeshAgent on 'Agent': speed = nan is below 0; using 0", false},
        OutOfRangeSetting{"negative acceleration", [](NavMeshAgent& a) { a.SetAcceleration(-1.0f); },
                          "NavMeshAgent on 'Agent': acceleration = -1 is below 0; using 0", false},
        OutOfRangeSetting{"radius too large", [](NavMeshAgent& a) { a.SetRadius(5.0f); },
                          "NavMeshAgent on 'Agent': radius = 5 is outside [0.05, 2]; using 2", true},
        OutOfRangeSetting{"no height", [](NavMeshAgent& a) { a.SetHeight(0.0f); },
                          "NavMeshAgent on 'Agent': height = 0 is below 0.1; using 0.1", true},
        OutOfRangeSetting{"negative turning speed", [](NavMeshAgent& a) { a.SetAngularSpeed(-30.0f); },
                          "NavMeshAgent on 'Agent': angularSpeed = -30 is below 0; using 0", true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "negative speed" becomes
        // "negative_speed". The cast to unsigned char is needed because isalnum is undefined for
        // negative values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// A closed door across the corridor at z = 0: it blocks agents and cuts nothing.
NavMeshObstacle* AddClosedDoor(Engine& engine) {
    // The door has no collider: what stops an agent is the obstacle component alone.
    GameObject* door = GameObject::Create("Door");
    door->Transform().SetPosition({4.0f, 1.0f, 0.0f});
    NavMeshObstacle* obstacle = door->AddComponent<NavMeshObstacle>();
    // With carving off the mesh stays whole across the gap, so paths still lead through the door.
    obstacle->SetCarving(false);
    obstacle->SetBlocksAgents(true);
    obstacle->SetSize({2.4f, 2.0f, 0.4f});
    // Steps one frame so that the tests start with the new obstacle already part of the scene.
    engine.StepFrame(0.02f);
    return obstacle;
}

TEST_F(NavMeshAgentTest, ABlockingObstacleStopsMoveWithoutCuttingThePath) {
    NavMeshObstacle* obstacle = AddClosedDoor(*engine);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete) << "a path may be drawn through the closed door";

    NavMeshAgent* agent = AddAgent({4.0f, 0.0f, -2.0f});
    ASSERT_TRUE(agent->IsOnNavMesh());
    // Twenty moves of 0.2 m add up to 4 m, which would take the agent from z = -2 to z = 2 if
    // nothing held it. The door's south face is at z = -0.2.
    for (int i = 0; i < 20; ++i)
        agent->Move({0.0f, 0.0f, 0.2f});
    EXPECT_LT(agent->Transform().Position().z, -0.2f) << "held in front of it";

    // No frame and no build follow before the next moves: a blocking obstacle lets go at once,
    // unlike a carved one, which waits for a rebuild.
    obstacle->SetEnabled(false);
    for (int i = 0; i < 20; ++i)
        agent->Move({0.0f, 0.0f, 0.2f});
    EXPECT_GT(agent->Transform().Position().z, 1.0f) << "through once it is gone";
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// The same door as above, but met by an agent steering along its path instead of by direct Move
// calls.
TEST_F(NavMeshAgentTest, ABlockingObstacleHoldsAnAgentWalkingItsPathUntilItIsGone) {
    NavMeshObstacle* obstacle = AddClosedDoor(*engine);

    NavMeshAgent* agent = AddAgent({4.0f, 0.0f, -2.0f});
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({4.0f, 0.0f, 3.0f}));
    EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::Complete) << "the path leads through the closed door";
    // 150 frames of 0.02 s are 3 s, ample time to cover the 2 m to the door.
    for (int i = 0; i < 150; ++i)
        engine->StepFrame(0.02f);
    EXPECT_LT(agent->Transform().Position().z, -0.2f) << "held in front of it";
    EXPECT_TRUE(agent->HasPath()) << "and still on its way";

    // The destination is not set again; the agent has to go on along the path it kept.
    obstacle->SetEnabled(false);
    for (int i = 0; i < 150; ++i)
        engine->StepFrame(0.02f);
    // The target is z = 3 and the default stopping distance 0.3, so the agent may rightly halt
    // near z = 2.7.
    EXPECT_GT(agent->Transform().Position().z, 2.5f) << "through once it is gone";
}

}  // namespace
}  // namespace eng::test
