// The shipped sliding cargo deck in a running session, placed as Level_22
// places it: while it slides the navigation mesh is patched tile by tile on
// the shipped budget (never rebuilt whole, never replaced), keeps the deck's
// top under the deck, and catches up exactly once it stops; a walker crossing
// its track reaches the far side without leaving the mesh. Ground that comes
// and goes patches the tiles under it in the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "PropsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenAnimation.h"
#include "game/world/GameLocalNavMeshBuilder.h"
#include "game/world/SimpleLevelObject.h"
#include "game/world/scene/RebuildNavMeshOnEnable.h"
#include "tests/support/NavTileShape.h"

namespace game::test {
namespace {

constexpr float kDeckTop = 0.3f;

class MovingDeckNavTest : public PropsTest {
protected:
    void SetUp() override {
        PropsTest::SetUp();
        StartSession();
        BuildProps({PropEntry("movingplatform", -2.5f, -2.5f)});
        auto* platform = Placed<SimpleLevelObject>();
        ASSERT_NE(platform, nullptr);
        deck = platform->GameObject().Find("Deck");
        ASSERT_NE(deck, nullptr);
        ASSERT_NE(manager->GetNavMeshBuilder(), nullptr);
        builder = &manager->GetNavMeshBuilder()->Builder();
        ASSERT_NE(eng::NavMesh::Current(), nullptr);
    }

    /// Height of the mesh within 0.2 m of (x, deck top, z); NaN when there is none that near.
    static float MeshHeight(float x, float z) {
        eng::NavMeshHit hit;
        if (!eng::NavMesh::SamplePosition({x, kDeckTop, z}, hit, 0.2f)) return NAN;
        return hit.position.y;
    }

    eng::GameObject* deck = nullptr;
    eng::NavMeshBuilder* builder = nullptr;
};

TEST_F(MovingDeckNavTest, TheSlidingDeckIsPatchedTileByTileAndTheMeshCatchesUpWhenItStops) {
    eng::NavMeshData* const mesh = eng::NavMesh::Current();
    const int builds = builder->BuildCount();
    const int tiles = builder->TileBuildCount();
    float minX = deck->Transform().Position().x;
    float maxX = minX;
    for (int frame = 0; frame < 300; ++frame) {  // a little more than one slide there and back
        const int before = builder->TileBuildCount();
        Step(1);
        ASSERT_EQ(eng::NavMesh::Current(), mesh) << "frame " << frame << ": the mesh was replaced";
        ASSERT_LE(builder->TileBuildCount() - before, builder->MaxTilesPerFrame()) << "frame " << frame;
        const eng::Vector3 at = deck->Transform().Position();
        minX = std::min(minX, at.x);
        maxX = std::max(maxX, at.x);
        // The mesh may lag the deck by the tile interval, never by half its width.
        EXPECT_NEAR(MeshHeight(at.x, at.z), kDeckTop, 0.1f) << "frame " << frame << ", deck at x " << at.x;
    }
    EXPECT_GT(maxX - minX, 4.0f) << "the deck slid its track";
    const int patched = builder->TileBuildCount() - tiles;
    EXPECT_GT(patched, 10);
    EXPECT_EQ(builder->BuildCount() - builds, patched) << "one tile a pass and no whole-mesh build";
    EXPECT_LT(patched, 300) << "fewer tiles than frames: the interval holds the repeats";

    for (eng::TweenAnimation* slide : deck->GetComponentsInChildren<eng::TweenAnimation>(true))
        slide->Pause();
    Advance(0.6f);
    EXPECT_EQ(builder->PendingTileCount(), 0);
    // Caught up: tile for tile the mesh a whole build of the stopped deck makes.
    eng::NavMeshBuildInput input;
    builder->CollectInput(input);
    const std::unique_ptr<eng::NavMeshData> full =
        eng::NavMeshBaker::Build(input, builder->Settings(), "reference");
    ASSERT_NE(full, nullptr);
    const eng::NavMeshTileGrid& grid = mesh->Grid();
    for (int tile = 0; tile < grid.TileCount(); ++tile) {
        EXPECT_EQ(eng::test::ShapeOfTile(mesh->Mesh(), grid.TileX(tile), grid.TileZ(tile)),
                  eng::test::ShapeOfTile(full->Mesh(), grid.TileX(tile), grid.TileZ(tile)))
            << "tile " << grid.TileX(tile) << ", " << grid.TileZ(tile);
    }
    const eng::Vector3 at = deck->Transform().Position();
    EXPECT_NEAR(MeshHeight(at.x, at.z), kDeckTop, 0.1f);
}

TEST_F(MovingDeckNavTest, GroundThatComesAndGoesPatchesTheTilesUnderIt) {
    for (eng::TweenAnimation* slide : deck->GetComponentsInChildren<eng::TweenAnimation>(true))
        slide->Pause();
    Advance(0.6f);
    eng::NavMeshData* const mesh = eng::NavMesh::Current();
    const int builds = builder->BuildCount();
    const int tiles = builder->TileBuildCount();

    eng::GameObject* plate = eng::GameObject::Create("Plate");
    plate->SetLayer(deck->Layer());
    plate->Transform().SetPosition({3.5f, kDeckTop * 0.5f, 6.0f});
    plate->AddComponent<eng::BoxCollider>()->SetSize({2.0f, kDeckTop, 2.0f});
    plate->AddComponent<RebuildNavMeshOnEnable>();
    Advance(0.6f);
    EXPECT_NEAR(MeshHeight(3.5f, 6.0f), kDeckTop, 0.1f) << "the plate came";
    plate->SetActive(false);
    Advance(0.6f);
    EXPECT_TRUE(std::isnan(MeshHeight(3.5f, 6.0f))) << "the plate went: only the floor, 0.3 m down";
    plate->SetActive(true);
    Advance(0.6f);
    EXPECT_NEAR(MeshHeight(3.5f, 6.0f), kDeckTop, 0.1f) << "the plate came back";

    EXPECT_EQ(eng::NavMesh::Current(), mesh);
    const int patched = builder->TileBuildCount() - tiles;
    EXPECT_GT(patched, 0);
    EXPECT_EQ(builder->BuildCount() - builds, patched) << "tiles only, no whole-mesh build";
    EXPECT_LE(patched, 3 * 4) << "three changes, each under at most four tiles";
}

TEST_F(MovingDeckNavTest, AWalkerCrossingTheDeckTrackReachesTheFarSideOnTheMesh) {
    const eng::Vector3 from{-1.0f, 0.0f, -6.0f};
    const eng::Vector3 to{-1.0f, 0.0f, 1.5f};
    eng::GameObject* walker = eng::GameObject::Create("Walker");
    walker->Transform().SetPosition(from);
    auto* agent = walker->AddComponent<eng::NavMeshAgent>();
    agent->SetRadius(0.35f);
    agent->SetStoppingDistance(0.3f);
    Step(1);
    ASSERT_TRUE(agent->SetDestination(to));
    bool arrived = false;
    for (int frame = 0; frame < 600 && !arrived; ++frame) {
        Step(1);
        ASSERT_TRUE(agent->IsOnNavMesh()) << "frame " << frame;
        arrived = eng::Vector3::Distance(walker->Transform().Position(), to) < 0.5f;
    }
    EXPECT_TRUE(arrived) << "stopped at " << walker->Transform().Position().x << ", "
                         << walker->Transform().Position().z;
}

}  // namespace
}  // namespace game::test
