// Rebuilding a navigation mesh tile by tile: a sliding deck bridges a 4 m gap
// between two grounds, and only the tiles around where it was and where it is
// are built again. The patched mesh must be the mesh a full build makes, the
// untouched tiles must keep their polygons, budgets must spread and hold the
// work, and agents must walk across the deck while it slides.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/TestLayers.h"
#include "tests/support/NavTileShape.h"

namespace eng::test {
namespace {

// The fixture starts an engine, lays out the grounds and the deck, and makes one full build.
// Moving the deck only queues a request; the tiles are built when the engine steps a frame, so a
// test must step before it looks at the new mesh. BuildCount and TileBuildCount tell the two kinds
// of build apart: a patch raises both, a full build only the first. The grid test at the end needs
// no engine and checks how an area maps to tile indices. kDt makes 50 frames a second.
constexpr float kDt = 0.02f;
// Centered at z = 0 the deck spans z -3 to 3, while the grounds end at -2 and 2. Its center height
// of -0.15 puts its top at y = 0, level with the grounds.
const Vector3 kDeckSize{3.0f, 0.3f, 6.0f};  // 1 m onto either ground across the 4 m gap
const Vector3 kSouthWest{-6.0f, 0.0f, -7.0f};
const Vector3 kNorthWest{-6.0f, 0.0f, 7.0f};

class NavMeshTileRebuildTest : public ::testing::Test {
protected:
    // The engine must exist before the first GameObject is created, and the grounds and the deck
    // before BuildNow, which builds from the colliders present at that moment.
    void SetUp() override {
        RegisterNavTypes();
        TestLayers::Install();
        engine = std::make_unique<Engine>();
        AddGround("South", {0.0f, -0.5f, -6.0f}, {20.0f, 1.0f, 8.0f});
        AddGround("North", {0.0f, -0.5f, 6.0f}, {20.0f, 1.0f, 8.0f});
        deck = AddGround("Deck", {-6.0f, -0.15f, 0.0f}, kDeckSize);

        builder = GameObject::Create("NavMesh")->AddComponent<NavMeshBuilder>();
        builder->SetSize({24.0f, 10.0f, 24.0f});
        builder->SetWalkableLayers(LayerMask::FromLayer(TestLayers::Ground));
        NavMeshBuildSettings settings;
        settings.tileSize = 32;  // 4.8 m: a 5 x 5 grid, most of it far from the deck
        builder->SetSettings(settings);
        builder->BuildNow();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use Mesh()
        // without checking for null.
        ASSERT_NE(NavMesh::Current(), nullptr);
    }

    void TearDown() override { engine.reset(); }

    // The Ground layer is what lets the builder see the box, since its layer mask admits only that
    // one.
    GameObject* AddGround(const char* name, Vector3 center, Vector3 size) {
        GameObject* ground = GameObject::Create(name);
        ground->SetLayer(TestLayers::Ground);
        ground->Transform().SetPosition(center);
        ground->AddComponent<BoxCollider>()->SetSize(size);
        return ground;
    }

    Bounds DeckBounds() const { return deck->GetComponent<BoxCollider>()->WorldBounds(); }

    /// Slides the deck to x and asks for the ground it left and the ground it covers.
    void SlideDeckTo(float x) {
        // The old bounds must be read before the move. Sliding from x = -6 to 4 gives an area from
        // -7.5 to 5.5, so the tiles between the two places are asked for as well.
        Bounds area = DeckBounds();
        Vector3 at = deck->Transform().Position();
        at.x = x;
        deck->Transform().SetPosition(at);
        area.Encapsulate(DeckBounds());
        builder->RequestRebuildTouching(area);
    }

    // Looks the mesh up on each call, so it stays right if a full build puts another one in place.
    NavMeshData& Mesh() const { return *NavMesh::Current(); }

    // CalculatePath also returns true for a partial path, so the status has to be checked as well.
    bool PathIsComplete(Vector3 from, Vector3 to) const {
        NavMeshPath path;
        return NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path) &&
               path.status == NavMeshPathStatus::Complete;
    }

    std::unique_ptr<Engine> engine;
    GameObject* deck = nullptr;
    NavMeshBuilder* builder = nullptr;
};

TEST_F(NavMeshTileRebuildTest, ATileRebuildMakesTheFullBuildsMeshAndLeavesTheOtherTilesAlone) {
    const NavMeshTileGrid grid = Mesh().Grid();
    ASSERT_EQ(grid.TileCount(), 25);
    std::vector<dtTileRef> refsBefore;
    std::vector<NavTileShape> shapesBefore;
    for (int i = 0; i < grid.TileCount(); ++i) {
        // Detour returns 0 where the grid has no tile. A ref carries a salt that changes when its
        // tile is removed, so comparing refs shows whether a tile was replaced even if its shape
        // is the same.
        refsBefore.push_back(Mesh().Mesh().getTileRefAt(grid.TileX(i), grid.TileZ(i), 0));
        shapesBefore.push_back(ShapeOfTile(Mesh().Mesh(), grid.TileX(i), grid.TileZ(i)));
    }
    NavMeshData* const patched = &Mesh();
    const int builds = builder->BuildCount();

    // Repeats the area SlideDeckTo asks for, so that reached holds the tiles the builder should
    // patch. The first bounds must be taken before the slide.
    Bounds area = DeckBounds();
    SlideDeckTo(4.0f);
    area.Encapsulate(DeckBounds());
    std::vector<int> reached;
    grid.TilesReaching(area, reached);
    // With one tile reached, or all 25, the comparison of rebuilt and untouched tiles would prove
    // little.
    ASSERT_GT(reached.size(), 1u);
    ASSERT_LT(reached.size(), 25u);
    EXPECT_TRUE(builder->RebuildRequested());
    engine->StepFrame(kDt);

    EXPECT_EQ(&Mesh(), patched) << "patched in place, not replaced";
    EXPECT_EQ(builder->BuildCount(), builds + 1);
    EXPECT_EQ(builder->TileBuildCount(), static_cast<int>(reached.size()));
    EXPECT_EQ(builder->PendingTileCount(), 0);

    // The reference is a full build of the scene as it now stands, with the same settings, so any
    // difference comes from patching.
    NavMeshBuildInput input;
    builder->CollectInput(input);
    const std::unique_ptr<NavMeshData> full = NavMeshBaker::Build(input, builder->Settings(), "reference");
    ASSERT_NE(full, nullptr);
    for (int i = 0; i < grid.TileCount(); ++i) {
        const int tx = grid.TileX(i);
        const int tz = grid.TileZ(i);
        const bool rebuilt = std::find(reached.begin(), reached.end(), i) != reached.end();
        const NavTileShape now = ShapeOfTile(Mesh().Mesh(), tx, tz);
        EXPECT_EQ(now, ShapeOfTile(full->Mesh(), tx, tz)) << "tile " << tx << ", " << tz;
        const dtTileRef ref = Mesh().Mesh().getTileRefAt(tx, tz, 0);
        if (rebuilt) {
            // A ref of 0 means the tile was empty before, so there is no old id to compare with.
            if (refsBefore[i] != 0) {
                EXPECT_NE(ref, refsBefore[i]) << "old polygon ids must stop being valid";
            }
        } else {
            EXPECT_EQ(ref, refsBefore[i]) << "tile " << tx << ", " << tz;
            EXPECT_EQ(now, shapesBefore[i]) << "tile " << tx << ", " << tz;
        }
    }
}

TEST_F(NavMeshTileRebuildTest, PathsCrossTheGapWhereverTheDeckWasMovedAndNotWithoutIt) {
    ASSERT_TRUE(PathIsComplete(kSouthWest, kNorthWest));
    NavMeshHit hit;
    // The probe lies over the middle of the gap, 2 m from either ground, so only the deck can
    // answer it.
    ASSERT_TRUE(NavMesh::SamplePosition({-6.0f, 0.0f, 0.0f}, hit, 0.3f));

    SlideDeckTo(6.0f);
    engine->StepFrame(kDt);
    EXPECT_FALSE(NavMesh::SamplePosition({-6.0f, 0.0f, 0.0f}, hit, 0.3f)) << "the gap where it was";
    EXPECT_TRUE(NavMesh::SamplePosition({6.0f, 0.0f, 0.0f}, hit, 0.3f)) << "the deck where it is";
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(kSouthWest, kNorthWest, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // Both ends of the path lie at x = -6, so a corner beyond x = 4 can only come from the detour
    // over the deck, which now spans 4.5 to 7.5.
    bool overTheDeck = false;
    for (const Vector3& corner : path.corners)
        overTheDeck = overTheDeck || corner.x > 4.0f;
    EXPECT_TRUE(overTheDeck) << "the way round leads over the deck at x = 6";

    SlideDeckTo(40.0f);  // out of the build box
    engine->StepFrame(kDt);
    EXPECT_FALSE(PathIsComplete(kSouthWest, kNorthWest));
    EXPECT_EQ(builder->BuildCount(), 3) << "the first build and two patches, no full rebuild";
}

TEST_F(NavMeshTileRebuildTest, TheBudgetSpreadsTilesOverFramesAndTheIntervalHoldsRepeats) {
    builder->SetMaxTilesPerFrame(1);
    SlideDeckTo(-2.0f);
    // The request fills the queue at once, so the number of tiles is known before the first frame.
    // At least two are needed to see them spread.
    const int pending = builder->PendingTileCount();
    ASSERT_GE(pending, 2);
    for (int frame = 1; frame <= pending; ++frame) {
        engine->StepFrame(kDt);
        EXPECT_EQ(builder->TileBuildCount(), frame);
        EXPECT_EQ(builder->PendingTileCount(), pending - frame);
    }
    engine->StepFrame(kDt);
    EXPECT_EQ(builder->TileBuildCount(), pending) << "nothing left to do";
    EXPECT_TRUE(PathIsComplete({-2.0f, 0.0f, -7.0f}, {-2.0f, 0.0f, 7.0f}));

    // Tiles just rebuilt wait out the interval, however often they are asked for.
    builder->SetMaxTilesPerFrame(100);
    builder->SetTileUpdateInterval(0.5f);
    // The hold below works only while two things are true. The small slides, 0.5 m in all, stay
    // within tiles that were just patched; a tile not built lately would not have to wait. And the
    // time since the first of those patches stays under 0.5 s, so longer loops could make a tile
    // due too early.
    const int built = builder->TileBuildCount();
    for (int frame = 0; frame < 10; ++frame) {  // 0.2 s
        SlideDeckTo(-2.0f + 0.05f * static_cast<float>(frame + 1));
        engine->StepFrame(kDt);
    }
    EXPECT_EQ(builder->TileBuildCount(), built);
    EXPECT_GT(builder->PendingTileCount(), 0);
    // Twenty frames add 0.4 s to the 0.2 s above, which outlasts the interval even for the tile
    // patched last. The limit ends the loop if the queue never drains.
    for (int frame = 0; frame < 20 && builder->PendingTileCount() > 0; ++frame)
        engine->StepFrame(kDt);
    EXPECT_EQ(builder->PendingTileCount(), 0) << "the waiting tiles are built once the interval is over";
    EXPECT_GT(builder->TileBuildCount(), built);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({DeckBounds().center.x, 0.0f, 0.0f}, hit, 0.3f));
}

struct SlideCase {
    const char* name;
    int maxTilesPerFrame;
    float tileUpdateInterval;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SlideCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const SlideCase& slide, std::ostream* out) {
    *out << slide.name;
}

// The base fixture is a plain ::testing::Test, so GetParam has to come from WithParamInterface.
class NavMeshSlidingDeckAgentTest : public NavMeshTileRebuildTest,
                                    public ::testing::WithParamInterface<SlideCase> {};

TEST_P(NavMeshSlidingDeckAgentTest, AnAgentCrossesTheDeckWhileItSlidesAndNeverLeavesTheMesh) {
    builder->SetMaxTilesPerFrame(GetParam().maxTilesPerFrame);
    builder->SetTileUpdateInterval(GetParam().tileUpdateInterval);
    GameObject* walker = GameObject::Create("Walker");
    walker->Transform().SetPosition(kSouthWest);
    NavMeshAgent* agent = walker->AddComponent<NavMeshAgent>();
    agent->SetRadius(0.35f);
    agent->SetStoppingDistance(0.3f);
    ASSERT_TRUE(agent->SetDestination(kNorthWest));

    // The deck swings 0.8 m either side of x = -6 at 1.6 m/s: always under the walker's line.
    bool arrived = false;
    int frames = 0;
    // At most 1000 frames, or 20 s, for a walk of 14 m, so a stuck agent fails the test instead of
    // hanging it.
    for (; frames < 20 * 50 && !arrived; ++frames) {
        // A triangle wave over 100 frames: x is -6.8 at frame 0, -6 at 25, -5.2 at 50 and -6 again
        // at 75. After 0.45 m of erosion the deck is walkable 1.05 m to either side of its center,
        // so x = -6 stays on it with 0.25 m to spare.
        const float phase = static_cast<float>(frames % 100) / 100.0f;
        SlideDeckTo(-6.0f + 0.8f * (phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase));
        engine->StepFrame(kDt);
        ASSERT_TRUE(agent->IsOnNavMesh()) << "frame " << frames;
        ASSERT_TRUE(agent->HasPath()) << "frame " << frames;
        // 0.5 m is more than the stopping distance of 0.3, so the loop ends before the agent comes
        // to rest and HasPath is not demanded of an agent that has arrived.
        arrived = Vector3::Distance(walker->Transform().Position(), kNorthWest) < 0.5f;
    }
    EXPECT_TRUE(arrived) << "stopped at " << walker->Transform().Position().x << ", "
                         << walker->Transform().Position().z;
    EXPECT_GT(builder->TileBuildCount(), 0);
}

// The first case has a budget far above the 25 tiles of the grid and no wait, so each request is
// met in the next frame. The second patches one tile a frame and holds each for 0.25 s, so the
// mesh lags behind the deck. The names become part of the test names, so they must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Budgets, NavMeshSlidingDeckAgentTest,
                         ::testing::Values(SlideCase{"EveryFrame", 4096, 0.0f},
                                           SlideCase{"OneTileAQuarterSecond", 1, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three causes are tried in turn on one mesh. Each full build brings the mesh back in line with
// the builder, so the next request can fail to patch only for its own reason. TileBuildCount
// staying at 0 shows that no tile was patched on the way.
TEST_F(NavMeshTileRebuildTest, AnAreaRequestBuildsTheWholeMeshWhenTilesCannotBePatched) {
    // The box followed a moving transform: the old grid no longer fits.
    const int builds = builder->BuildCount();
    builder->Transform().SetPosition({1.0f, 0.0f, 0.0f});
    builder->RequestRebuildTouching(DeckBounds());
    engine->StepFrame(kDt);
    EXPECT_EQ(builder->BuildCount(), builds + 1);
    EXPECT_EQ(builder->TileBuildCount(), 0);
    EXPECT_EQ(Mesh().BuildBounds(), builder->BuildBounds());

    // Ground risen above every height the mesh was built over needs new voxel heights.
    GameObject* step = AddGround("Step", {6.0f, 0.5f, -6.0f}, {3.0f, 1.0f, 3.0f});
    builder->RequestRebuildTouching(step->GetComponent<BoxCollider>()->WorldBounds());
    engine->StepFrame(kDt);
    EXPECT_EQ(builder->BuildCount(), builds + 2);
    EXPECT_EQ(builder->TileBuildCount(), 0);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({6.0f, 1.0f, -6.0f}, hit, 0.3f));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.15f);

    // Settings changed since the build.
    NavMeshBuildSettings wider = builder->Settings();
    wider.agentRadius = 0.5f;
    builder->SetSettings(wider);
    builder->RequestRebuildTouching(DeckBounds());
    engine->StepFrame(kDt);
    EXPECT_EQ(builder->BuildCount(), builds + 3);
    EXPECT_EQ(builder->TileBuildCount(), 0);
    // 0.5 is exact in a float, so plain equality is enough.
    EXPECT_EQ(Mesh().Settings().agentRadius, 0.5f);
}

// The grid covers -10 to 10 on both axes, and each tile also reads 1 m past its edges. Indices run
// along x first, then z, so the tile at (1, 1) is 1 + 1 * 4 = 5.
TEST(NavMeshTileGridTest, AnAreaReachesTheTilesWhoseBuildReadsIt) {
    NavMeshTileGrid grid;
    grid.origin = {-10.0f, 0.0f, -10.0f};
    grid.tileWorld = 5.0f;
    grid.border = 1.0f;
    grid.tilesX = 4;
    grid.tilesZ = 4;
    const auto reached = [&](Vector3 center, Vector3 size) {
        std::vector<int> out;
        grid.TilesReaching(Bounds(center, size), out);
        return out;
    };
    EXPECT_EQ(reached({-7.5f, 0.0f, -7.5f}, {1.0f, 1.0f, 1.0f}), (std::vector<int>{0})) << "inside one tile";
    // The box, around x = -4.5, lies in tile 1, which starts at -5. Tile 0 reads up to -4, so it
    // is reached too.
    EXPECT_EQ(reached({-4.5f, 0.0f, -7.5f}, {0.2f, 1.0f, 0.2f}), (std::vector<int>{0, 1}))
        << "within the border of the next tile";
    EXPECT_EQ(reached({-5.0f, 0.0f, -5.0f}, {0.2f, 1.0f, 0.2f}), (std::vector<int>{0, 1, 4, 5}))
        << "a corner";
    // The box spans all four columns and straddles z = 0, which touches rows 1 and 2: 4 * 2 = 8
    // tiles.
    EXPECT_EQ(reached({0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 0.2f}).size(), 8u) << "clipped to the grid";
    EXPECT_TRUE(reached({100.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}).empty()) << "beyond the grid";
    // 1e30 does not fit an int and converting it would be undefined, so the range has to be
    // settled while the values are still floats.
    EXPECT_TRUE(reached({1e30f, 0.0f, -1e30f}, {1.0f, 1.0f, 1.0f}).empty());
    // NaN compares false with everything, so a test that only rejects values too small or too
    // large would let it through.
    EXPECT_TRUE(reached({NAN, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}).empty());
}

}  // namespace
}  // namespace eng::test
