// NavMesh queries over the fixture's mesh: samples, paths and line traces.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSourceTag.h"
#include "tests/engine/nav/NavFixture.h"

namespace eng::test {
namespace {

using NavMeshQueryTest = NavFixture;

struct SampleCase {
    const char* name;
    Vector3 source;
    float maxDistance;
    bool found;
};

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestMeshPointWithinReach) {
    const SampleCase cases[] = {
        {"on open ground", {2.0f, 0.0f, -4.0f}, 0.2f, true},
        {"above the ground", {2.0f, 1.0f, -4.0f}, 1.5f, true},
        {"above, out of reach", {2.0f, 1.0f, -4.0f}, 0.5f, false},
        {"inside the wall, near its side", {0.0f, 0.0f, 0.0f}, 1.0f, true},
        {"inside the wall, too far", {0.0f, 0.0f, 0.0f}, 0.3f, false},
        {"beyond the ground edge", {0.0f, 0.0f, 14.0f}, 2.0f, false},
        {"zero distance", {2.0f, 0.0f, -4.0f}, 0.0f, false},
        {"not a number", {NAN, 0.0f, 0.0f}, 5.0f, false},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
        EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
        EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
    }
    // The sample inside the wall lands beside it, an agent radius off its face.
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, hit, 1.0f));
    EXPECT_GT(std::fabs(hit.position.z), kWallHalfThickness + 0.3f);
    // An area mask without the walkable bit finds nothing.
    EXPECT_FALSE(NavMesh::SamplePosition({2.0f, 0.0f, -4.0f}, hit, 1.0f, 1 << 5));
}

TEST_F(NavMeshQueryTest, PathAroundTheWallGoesThroughTheGap) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(Vector3::Distance(path.corners.front(), kSouth), 0.0f, 0.15f);
    EXPECT_NEAR(Vector3::Distance(path.corners.back(), kNorth), 0.0f, 0.15f);
    bool cornerAtGap = false;
    for (const Vector3& c : path.corners) {
        cornerAtGap =
            cornerAtGap || (c.x > kGapMinX - 0.1f && c.x < kGapMaxX + 0.1f && std::fabs(c.z) < 1.5f);
    }
    EXPECT_TRUE(cornerAtGap);
    // Every leg crosses the wall's line only inside the gap.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1];
        const Vector3 b = path.corners[i];
        if ((a.z < 0) == (b.z < 0)) continue;
        const float x = a.x + (b.x - a.x) * (0.0f - a.z) / (b.z - a.z);
        EXPECT_GT(x, kGapMinX);
        EXPECT_LT(x, kGapMaxX);
    }
    EXPECT_GT(path.Length(), Vector3::Distance(kSouth, kNorth) + 1.0f);
}

TEST_F(NavMeshQueryTest, PathToTheWalledInIslandIsPartial) {
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kSouth, kIsland, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    const Vector3 end = path.corners.back();
    // It stops outside the island's walls, on the reachable side.
    EXPECT_GT(Vector3::Distance(end, kIsland), 1.5f);
    EXPECT_FALSE(end.x > -8.2f && end.x < -3.8f && end.z > 3.8f && end.z < 8.2f);
    // From inside the island, the island itself is reachable.
    ASSERT_TRUE(NavMesh::CalculatePath(kIsland + Vector3{0.5f, 0, 0}, kIsland, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
}

TEST_F(NavMeshQueryTest, PathFromOrToOffTheMeshIsInvalid) {
    NavMeshPath path;
    path.corners.push_back({1, 2, 3});  // stale corners of an earlier query must go
    EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 0.0f, -15.0f}, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(NavMesh::CalculatePath(kSouth, {0.0f, 5.0f, 5.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
}

TEST_F(NavMeshQueryTest, RaycastIsBlockedByTheWallAndFreeOnOpenGround) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast(kSouth, kNorth, hit));
    EXPECT_TRUE(hit.hit);
    // Stops on the south side, within an agent radius and a voxel or two of the wall.
    EXPECT_LT(hit.position.z, -kWallHalfThickness);
    EXPECT_GT(hit.position.z, -kWallHalfThickness - 0.35f - 0.45f);
    EXPECT_NEAR(hit.position.x, 0.0f, 1e-3f);
    EXPECT_LT(hit.normal.z, -0.9f);
    EXPECT_NEAR(hit.distance, Vector3::Distance(kSouth, hit.position), 1e-4f);

    const Vector3 to{-5.0f, 0.0f, -6.0f};
    EXPECT_FALSE(NavMesh::Raycast({5.0f, 0.0f, -4.0f}, to, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(Vector3::Distance(hit.position, to), 0.0f, 0.15f);
    // Straight through the gap is free as well.
    EXPECT_FALSE(NavMesh::Raycast({4.0f, 0.0f, -3.0f}, {4.0f, 0.0f, 3.0f}, hit));
    // From off the mesh the trace cannot start: blocked where it began.
    EXPECT_TRUE(NavMesh::Raycast({0.0f, 0.0f, -15.0f}, kSouth, hit));
    EXPECT_EQ(hit.position, (Vector3{0.0f, 0.0f, -15.0f}));
}

TEST_F(NavMeshQueryTest, WalkableSourcesAreTheGroundLayerAndTaggedColliders) {
    // A platform on the default layer is not walked on ...
    GameObject* platform = GameObject::Create("Platform");
    platform->Transform().SetPosition({0.0f, -0.5f, 20.0f});
    platform->AddComponent<BoxCollider>()->SetSize({6.0f, 1.0f, 6.0f});
    builder->SetSize({24.0f, 10.0f, 50.0f});
    builder->BuildNow();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 20.0f}, hit, 0.5f));
    // ... until it is tagged as a source.
    platform->AddComponent<NavMeshSourceTag>();
    builder->BuildNow();
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 20.0f}, hit, 0.5f));
    // Triggers never are, even on the ground layer.
    platform->GetComponent<BoxCollider>()->SetIsTrigger(true);
    builder->BuildNow();
    EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 20.0f}, hit, 0.5f));
}

TEST_F(NavMeshQueryTest, AFreshBuilderWalksOnEveryLayer) {
    // The engine knows no layer names: until the application narrows it, every layer is walked on.
    GameObject* platform = GameObject::Create("Platform");
    platform->Transform().SetPosition({0.0f, -0.5f, 20.0f});
    platform->AddComponent<BoxCollider>()->SetSize({6.0f, 1.0f, 6.0f});
    builder->SetWalkableLayers(NavMeshBuilder().WalkableLayers());
    EXPECT_EQ(builder->WalkableLayers().value, LayerMask::All().value);
    builder->SetSize({24.0f, 10.0f, 50.0f});
    builder->BuildNow();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 20.0f}, hit, 0.5f));
}

TEST_F(NavMeshQueryTest, TheBuildBoxFollowsTheTrackedTransform) {
    GameObject* chunk = GameObject::Create("Chunk");
    chunk->Transform().SetPosition({-8.0f, 0.0f, -8.0f});
    builder->SetTrackedTransform(&chunk->Transform());
    builder->SetSize({6.0f, 10.0f, 6.0f});
    builder->BuildNow();
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({-8.0f, 0.0f, -8.0f}, hit, 0.3f));
    EXPECT_FALSE(NavMesh::SamplePosition(kNorth, hit, 0.3f));
    // The tracked object gone, the box falls back to the builder's own place.
    Destroy(chunk);
    EXPECT_EQ(&builder->TrackedTransform(), &builder->Transform());
}

TEST_F(NavMeshQueryTest, QueriesWithoutAMeshFailSafely) {
    builder->SetEnabled(false);  // drops the mesh it built
    EXPECT_EQ(NavMesh::Current(), nullptr);
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::SamplePosition(kSouth, hit, 5.0f));
    EXPECT_TRUE(NavMesh::Raycast(kSouth, kNorth, hit));
    EXPECT_FALSE(NavMesh::CalculatePath(kSouth, kNorth, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
}

}  // namespace
}  // namespace eng::test
