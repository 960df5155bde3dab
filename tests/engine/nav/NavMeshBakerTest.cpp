// The Recast build on hand-made triangle soups, without a scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshData.h"

namespace eng::test {
namespace {

// Bakes meshes straight from hand-built input and probes them with point samples, paths, line
// traces and captured log text. Floor supplies a slab whose top lies at y = 0, the tests add a
// ramp, a low slab, carve volumes or broken data, and NavMeshBaker::Build turns the result into a
// mesh or null. Each test makes its own input, so no state passes between them. kAll is an area
// mask with every bit set, so no sample or path is lost to area filtering.
constexpr int kAll = -1;

// Bounds takes a center and a full size, so the 1 m thick box centered at y = -0.5 has its top at
// 0. The build box reaches 1 m past the floor on each side, which keeps the floor's own edge
// inside it: Floor(20) spans -10 to 10 in a box from -11 to 11.
NavMeshBuildInput Floor(float size) {
    NavMeshBuildInput input;
    input.bounds = Bounds({0.0f, 0.0f, 0.0f}, {size + 2.0f, 6.0f, size + 2.0f});
    input.AddBox(Bounds({0.0f, -0.5f, 0.0f}, {size, 1.0f, size}));
    return input;
}

// minY and maxY are absolute heights that ignore center.y, so the volume cuts a floor at y = 0
// unless a test changes them.
NavMeshCarveVolume Square(Vector3 center, float half) {
    NavMeshCarveVolume v;
    v.footprint = {center + Vector3{-half, 0, -half}, center + Vector3{half, 0, -half},
                   center + Vector3{half, 0, half}, center + Vector3{-half, 0, half}};
    v.minY = -2.0f;
    v.maxY = 2.0f;
    return v;
}

TEST(NavMeshBakerTest, FloorBecomesOneConnectedMeshShrunkByTheAgentRadius) {
    const NavMeshBuildInput input = Floor(20.0f);
    NavMeshBuildSettings settings;
    auto mesh = NavMeshBaker::Build(input, settings, "test");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TileCount(), 9);  // 22 m box over 9.6 m tiles
    EXPECT_GT(mesh->PolygonCount(), 0);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.2f, kAll, hit));
    // The edge is eroded by the radius: 0.35 m rounds up to three 0.15 m voxels.
    EXPECT_FALSE(mesh->SamplePosition({9.9f, 0, 0}, 0.2f, kAll, hit));
    // The eroded edge lies at 10 - 0.45 = 9.55, which is 0.35 m from the probe: out of reach at
    // 0.2, within reach at 1.0.
    ASSERT_TRUE(mesh->SamplePosition({9.9f, 0, 0}, 1.0f, kAll, hit));
    EXPECT_NEAR(hit.position.x, 10.0f - 0.45f, 0.16f);
    // Across tile borders a path is one straight line.
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({-8, 0, -8}, {8, 0, 8}, kAll, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST(NavMeshBakerTest, SteepAndLowSourcesAreNotWalkable) {
    NavMeshBuildInput input = Floor(10.0f);
    // A ramp steeper than the slope limit and a slab too low to stand under.
    const int base = static_cast<int>(input.vertices.size());
    // The ramp climbs 3 m over a run of 2 m, about 56 degrees.
    input.vertices.insert(input.vertices.end(), {{2, 0, 2}, {2, 3, 4}, {4, 3, 4}, {4, 0, 2}});
    input.indices.insert(input.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    input.AddBox(Bounds({-3.0f, 1.2f, -3.0f}, {3.0f, 0.2f, 3.0f}));
    auto mesh = NavMeshBaker::Build(input, NavMeshBuildSettings{}, "test");
    ASSERT_NE(mesh, nullptr);
    NavMeshHit hit;
    // The probe sits in the middle of the ramp, 1.5 m above the floor, so a reach of 0.3 cannot
    // find the floor instead.
    EXPECT_FALSE(mesh->SamplePosition({3.0f, 1.5f, 3.0f}, 0.3f, kAll, hit)) << "ramp";
    EXPECT_FALSE(mesh->SamplePosition({-3.0f, 0.0f, -3.0f}, 0.3f, kAll, hit)) << "under the slab";
    EXPECT_TRUE(mesh->SamplePosition({-3.0f, 1.3f, -3.0f}, 0.3f, kAll, hit)) << "on the slab";
}

TEST(NavMeshBakerTest, CarveVolumesCutHolesWidenedByTheAgentRadius) {
    NavMeshBuildInput input = Floor(20.0f);
    input.carves.push_back(Square({0, 0, 0}, 1.0f));
    auto mesh = NavMeshBaker::Build(input, NavMeshBuildSettings{}, "test");
    ASSERT_NE(mesh, nullptr);
    NavMeshHit hit;
    // The nearest mesh point must lie 1.3 to 1.8 m from the center: the half width of 1 m, the
    // radius, and some room for voxel rounding. A reach of 1.0 therefore fails and 2.0 succeeds.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 1.0f, kAll, hit));
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0}, 2.0f, kAll, hit));
    EXPECT_GT(hit.distance, 1.0f + 0.3f);
    EXPECT_LT(hit.distance, 1.0f + 0.35f + 0.45f);
    // A path through the hole bends round it.
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, -5}, {0, 0, 5}, kAll, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u);
    // A volume high above the floor leaves it alone.
    input.carves = {Square({0, 0, 0}, 1.0f)};
    input.carves[0].minY = 3.0f;
    input.carves[0].maxY = 4.0f;
    mesh = NavMeshBaker::Build(input, NavMeshBuildSettings{}, "test");
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.2f, kAll, hit));
}

TEST(NavMeshBakerTest, MalformedInputIsReportedAndSkipped) {
    LogCapture log;
    NavMeshBuildInput input = Floor(10.0f);
    // 999 lies past the vertex list and -1 before it. The third bad triangle, added below, has
    // valid indices but a NaN corner. All three are reported in a single error.
    input.indices.insert(input.indices.end(), {0, 1, 999, 0, -1, 2});
    input.vertices.push_back({NAN, 0, 0});
    const int nan = static_cast<int>(input.vertices.size()) - 1;
    input.indices.insert(input.indices.end(), {0, 1, nan});
    input.carves.push_back({});  // no footprint
    NavMeshBuildSettings settings;
    settings.cellSize = -1.0f;
    settings.agentClimb = NAN;
    auto mesh = NavMeshBaker::Build(input, settings, "NavMeshBuilder Level");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "3 nav-mesh source triangles are malformed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "NavMeshBuilder Level: nav-mesh setting cellSize"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "nav-mesh setting agentClimb"), 1);
    EXPECT_NEAR(mesh->Settings().cellSize, 0.05f, 1e-6f);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.2f, kAll, hit));

    // A box that is not a box gives no mesh and says so.
    input.bounds = Bounds({0, 0, 0}, {0, 0, 0});
    // Drops the messages of the first build, so the checks below can only match what the later
    // builds log.
    log.Clear();
    EXPECT_EQ(NavMeshBaker::Build(input, NavMeshBuildSettings{}, "B"), nullptr);
    EXPECT_TRUE(log.Contains("B: nav-mesh build box is empty"));
    // So does one needing more tiles than a mesh can hold.
    input.bounds = Bounds({0, 0, 0}, {100000, 10, 100000});
    EXPECT_EQ(NavMeshBaker::Build(input, NavMeshBuildSettings{}, "B"), nullptr);
    EXPECT_TRUE(log.Contains("tiles (limit"));
}

TEST(NavMeshBakerTest, NothingWalkableGivesAnEmptyMeshThatAnswersSafely) {
    NavMeshBuildInput input;
    input.bounds = Bounds({0, 0, 0}, {10, 10, 10});
    auto mesh = NavMeshBaker::Build(input, NavMeshBuildSettings{}, "test");
    // A usable box without triangles gives a mesh with no tiles; null is the answer to an unusable
    // box.
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TileCount(), 0);
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 5.0f, kAll, hit));
    // Raycast returns true for blocked, so true here means the same as the two false results
    // around it.
    EXPECT_TRUE(mesh->Raycast({0, 0, 0}, {1, 0, 0}, kAll, hit));
    EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {1, 0, 0}, kAll, path));
}

}  // namespace
}  // namespace eng::test
