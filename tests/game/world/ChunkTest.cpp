// Building chunks from documents: placement, goal counting, the Kill and Reach
// goals, failed entries, the navigation mesh under the objects, and cleanup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameLayers.h"
#include "game/world/CameraPoint.h"
#include "game/world/FinishPoint.h"

namespace game::test {
namespace {

// Builds one item of "LevelObjects" as JSON text. The id goes in twice, as "Id" and as the end of
// "MountPath", so Entry("nope", 0, 4) gives the path Chunk/nope that the failure log prints. The
// id is pasted in without escaping and must hold no quote or backslash. std::to_string writes a
// float with six decimals, so 9 becomes 9.000000.
std::string Entry(const std::string& id, float x, float z, int type = 0) {
    return R"({"Type": )" + std::to_string(type) + R"(, "Id": ")" + id + R"(", "MountPath": "Chunk/)" + id +
           R"(", "Pos": {"X": )" + std::to_string(x) + R"(, "Z": )" + std::to_string(z) + "}}";
}

// Wraps the entries in a whole chunk document of a fixed 14 by 24 field with its start at Z -9.
// Tests that check the size or the start position rely on these values, and a test that needs
// another field writes its own JSON.
std::string Document(int goalType, const std::vector<std::string>& entries) {
    std::string list;
    // The separator goes in front of an entry once the list has text, so one entry gets no comma
    // and an empty vector still gives the valid array [].
    for (const std::string& e : entries)
        list += (list.empty() ? "" : ", ") + e;
    return R"({"GoalType": )" + std::to_string(goalType) + R"(, "Size": {"X": 14, "Y": 24},
               "StartPos": {"Z": -9}, "LevelObjects": [)" +
           list + "]}";
}

// These three are the numbers written to "GoalType". The counting test casts the chunk's enum back
// to int and compares it with them, so they must stay equal to the enum's values.
constexpr int kKill = 0;
constexpr int kReach = 7;
constexpr int kTutorial = 8;

class ChunkTest : public WorldTest {};

struct GoalCountCase {
    const char* name;
    int goalType;
    std::vector<std::string> entries;
    // Finish points count here and spawners do not: the kill row has two spawners and one finish
    // and expects 1.
    int goalsTotal;
    int enemiesCount;
    int finishIndex;  ///< Document index of the chunk's finish point, -1 for none.
    bool cameraPoint;
};

// Each row is a complete document that is built, checked and torn down before the next. In the row
// with two finishes the index expected is 1, so the later finish point is the one the chunk
// reports, while both count as goals.
TEST_F(ChunkTest, EachGoalKindCountsItsGoalObjectsAndSpawners) {
    const GoalCountCase cases[] = {
        {"reach", kReach, {Entry("finishpoint", 0, 9)}, 1, 0, 0, false},
        {"tutorial with two finishes",
         kTutorial,
         {Entry("finishpoint", 0, 9), Entry("finishpoint", 3, 9)},
         2,
         0,
         1,
         false},
        {"kill",
         kKill,
         {Entry("spawner", -3, 0, 1), Entry("spawner", 3, 0, 1), Entry("finishpoint", 0, 9)},
         1,
         2,
         2,
         false},
        {"props only", kReach, {Entry("camerapoint", 0, 0, 2), Entry("wall4", 0, 2)}, 0, 0, -1, true},
    };
    for (const GoalCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Build takes the address of the data, so it is kept in a local that lives as long as the
        // chunk is used.
        const ChunkData data = Read(Document(c.goalType, c.entries));
        Chunk* chunk = Build(&data, &CatalogueWithSpawner(), White0());
        EXPECT_EQ(chunk->LevelObjects().Count(), static_cast<int>(c.entries.size()));
        EXPECT_EQ(chunk->GoalsTotal().Value(), c.goalsTotal);
        EXPECT_EQ(chunk->GoalsLeft().Value(), c.goalsTotal);
        EXPECT_EQ(chunk->EnemiesCount(), c.enemiesCount);
        EXPECT_EQ(static_cast<int>(chunk->EnemySpawners().size()), c.enemiesCount);
        // The props row expects -1 here, so the lookup has to cope with a chunk that holds no
        // finish point.
        EXPECT_EQ(chunk->DocumentIndexOf(chunk->GetFinishPoint()), c.finishIndex);
        EXPECT_EQ(chunk->GetCameraPoint() != nullptr, c.cameraPoint);
        // This also covers the row with no goals at all: a total of 0 must not make a fresh chunk
        // count as finished.
        EXPECT_FALSE(chunk->GoalsIsComplete().Value());
        EXPECT_EQ(static_cast<int>(chunk->GoalType()), c.goalType);
        EXPECT_EQ(chunk->StartPositionWorld(), eng::Vector3(0, 0, -9));
        EXPECT_EQ(chunk->Size(), eng::Vector2(14, 24));
        // Cleanup comes before Destroy so that the rented objects go back to their pools instead
        // of staying with a chunk that is about to go.
        chunk->Cleanup();
        eng::Destroy(&chunk->GameObject());
    }
}

// The chunk stands at (10, 0, 20) and the wall's "Pos" is (2, 0, 3), so the wall must land at the
// plain sum, (12, 0, 23). The 45 degree turn is there to show up any code that would rotate the
// offset.
TEST_F(ChunkTest, PlacedObjectsSitAtTheirDocumentPoseUnderTheChunk) {
    const ChunkData data = Read(R"({"LevelObjects": [
        {"Id": "wall4", "Pos": {"X": 2, "Z": 3}, "Rot": {"Y": 90}}]})");
    eng::GameObject* holder = eng::GameObject::Create("Chunk_offset");
    holder->Transform().SetPosition({10, 0, 20});
    holder->Transform().SetEulerAngles({0, 45, 0});  // the chunk's own turn is not applied to "Pos"
    Chunk* chunk = holder->AddComponent<Chunk>();
    // Construct is called directly here, after the holder has been moved and turned, because the
    // placement has to start from that pose. The 4 comes back below as ProgressNum.
    chunk->Construct(&data, White0(), 4, Catalogue());
    ASSERT_EQ(chunk->LevelObjects().Count(), 1);
    const eng::Transform& wall = chunk->LevelObjects()[0]->Transform();
    EXPECT_EQ(wall.Parent(), &holder->Transform());
    EXPECT_TRUE(eng::Vector3::Distance(wall.Position(), {12, 0, 23}) < 1e-4f);
    // The object's own "Rot" is read back relative to the chunk, so the holder's 45 degrees do not
    // appear in the 90.
    EXPECT_NEAR(wall.LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(chunk->ProgressNum, 4);
    // The document has no "StartPos", which counts as a zero offset, so the start is the chunk's
    // own position.
    EXPECT_TRUE(eng::Vector3::Distance(chunk->StartPositionWorld(), {10, 0, 20}) < 1e-4f);
    EXPECT_EQ(chunk->LevelObjects()[0]->GetChunk(), chunk);
}

// A kill chunk needs two things at once: all spawners report completion and no enemy is alive. The
// steps below meet them one at a time, with the last removal coming last; the next test ends with
// the last spawner instead.
TEST_F(ChunkTest, KillCompletesOnlyWhenEverySpawnerIsDoneAndTheLastEnemyIsRemoved) {
    const ChunkData data = Read(
        Document(kKill, {Entry("spawner", -3, 0, 1), Entry("spawner", 3, 0, 1), Entry("finishpoint", 0, 9)}));
    Chunk* chunk = Build(&data, &CatalogueWithSpawner(), White0());
    auto* a = dynamic_cast<TestSpawner*>(chunk->EnemySpawners()[0].Get());
    auto* b = dynamic_cast<TestSpawner*>(chunk->EnemySpawners()[1].Get());
    ASSERT_TRUE(a && b);
    // Building the chunk has already started the spawners, each exactly once; the test never
    // starts them itself.
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->starts, 1);
    // Counts the chunk's own event, which must fire once when the second spawner completes and not
    // once per spawner.
    int spawnCompleteEvents = 0;
    auto sub = chunk->OnEnemiesSpawnCompleteAsObservable().Subscribe([&] { ++spawnCompleteEvents; });

    // Enemies are put straight into the spawners' collections, and the chunk must mirror them in
    // AliveEnemies. The same FakeEnemy number is used later to take the same enemy out again.
    a->enemies.Add(FakeEnemy(0));
    b->enemies.Add(FakeEnemy(1));
    EXPECT_EQ(chunk->AliveEnemies().Count(), 2);
    a->completed.SetValue(true);
    a->enemies.Remove(FakeEnemy(0));
    EXPECT_FALSE(chunk->EnemiesSpawnIsComplete().Value());
    EXPECT_FALSE(chunk->GoalsIsComplete().Value());  // b has not finished spawning
    b->completed.SetValue(true);
    EXPECT_TRUE(chunk->EnemiesSpawnIsComplete().Value());
    EXPECT_EQ(spawnCompleteEvents, 1);
    EXPECT_FALSE(chunk->GoalsIsComplete().Value());  // one enemy still alive
    b->enemies.Remove(FakeEnemy(1));
    EXPECT_EQ(chunk->AliveEnemies().Count(), 0);
    EXPECT_TRUE(chunk->GoalsIsComplete().Value());
}

// The reverse order of the test above. Nobody is alive when the last spawner completes, so no
// further removal will come to trigger the check, and the spawner's completion has to trigger it
// too.
TEST_F(ChunkTest, KillCompletesWhenTheLastSpawnerFinishesAfterTheLastEnemyLeft) {
    const ChunkData data = Read(Document(kKill, {Entry("spawner", -3, 0, 1), Entry("spawner", 3, 0, 1)}));
    Chunk* chunk = Build(&data, &CatalogueWithSpawner(), White0());
    auto* a = dynamic_cast<TestSpawner*>(chunk->EnemySpawners()[0].Get());
    auto* b = dynamic_cast<TestSpawner*>(chunk->EnemySpawners()[1].Get());
    a->enemies.Add(FakeEnemy(0));
    a->completed.SetValue(true);
    a->enemies.Remove(FakeEnemy(0));
    // No enemy is alive at this point, yet b could still spawn some, so an empty list alone must
    // not finish the chunk.
    EXPECT_FALSE(chunk->GoalsIsComplete().Value());
    b->completed.SetValue(true);  // spawned nothing: nobody is left to remove
    EXPECT_TRUE(chunk->GoalsIsComplete().Value());
}

// The finish completes and brings GoalsLeft to 0, but the spawner is never marked as completed. A
// kill chunk must therefore stay open: the goal counter does not decide it.
TEST_F(ChunkTest, AGoalObjectOfAKillChunkIsCountedButDoesNotCompleteIt) {
    const ChunkData data = Read(Document(kKill, {Entry("spawner", -3, 0, 1), Entry("finishpoint", 0, 9)}));
    Chunk* chunk = Build(&data, &CatalogueWithSpawner(), White0());
    MakePlayer({0, 0, 9});
    // Sixty frames are about one second, well past the finish's half second delay.
    Step(60);
    EXPECT_TRUE(chunk->GetFinishPoint()->IsComplete().Value());
    EXPECT_EQ(chunk->GoalsLeft().Value(), 0);
    EXPECT_FALSE(chunk->GoalsIsComplete().Value());
}

// The parameter is the time scale. Running the same test at normal speed and in slow motion shows
// that the finish delay is measured in real time.
class ReachTiming : public ChunkTest, public ::testing::WithParamInterface<float> {};

TEST_P(ReachTiming, CompletesHalfASecondOfRealTimeAfterThePlayerEntersTheFinish) {
    const float timeScale = GetParam();
    eng::Time::SetTimeScale(timeScale);
    // The fixed step shrinks with the time scale so that physics keeps its real rate: at 0.3 it is
    // 0.006 s of game time, which still takes 0.02 s of real time. Otherwise triggers would be
    // noticed later in slow motion and blur the timing.
    eng::Time::SetFixedDeltaTime(0.02f * timeScale);
    const ChunkData data = Read(Document(kReach, {Entry("finishpoint", 0, 9)}));
    Chunk* chunk = Build(&data, Catalogue(), White0());
    eng::GameObject* player = MakePlayer({0, 0, -9});
    // Frames with the player far from the finish show that nothing is recorded before the player
    // is moved in.
    Step(10);
    ASSERT_TRUE(playerEnters.empty());

    player->Transform().SetPosition({0.5f, 0, 9.5f});
    const float dt = 1.f / 60.f;
    // The enter event depends on a physics step, so the loop waits for it one frame at a time, for
    // at most 30 frames. Stopping at once keeps the measured delay free of extra frames.
    for (int i = 0; i < 30 && playerEnters.empty(); ++i)
        Step(1, dt);
    ASSERT_EQ(playerEnters.size(), 1u);
    const double entered = playerEnters[0];
    double completedAt = -1;
    // Gives up after 60 frames, one real second. A delay counted in game time would take 0.5 / 0.3
    // = 1.67 s at the slower scale and would run into this limit.
    for (int i = 0; i < 60 && completedAt < 0; ++i) {
        Step(1, dt);
        if (chunk->GoalsIsComplete().Value()) completedAt = eng::Time::RealTime();
    }
    ASSERT_GE(completedAt, 0) << "the finish was never reached";
    // Completion is seen on frame boundaries, so it may come up to one frame after the half second
    // but not before it. The 1e-6 absorbs rounding in the summed times.
    EXPECT_GE(completedAt - entered, 0.5 - 1e-6);
    EXPECT_LT(completedAt - entered, 0.5 + dt + 1e-6);
    EXPECT_EQ(chunk->GoalsLeft().Value(), 0);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, ReachTiming, ::testing::Values(1.0f, 0.3f));

// Timeline in frames: 15 inside, 6 outside, then 20 and 12 inside. The first check comes 41
// frames, 0.68 s, after the first entry but only 20 after the second, so it fails if the old delay
// is still running.
TEST_F(ChunkTest, LeavingTheFinishEarlyChangesNothingAndEnteringAgainRestartsTheDelay) {
    const ChunkData data = Read(Document(kReach, {Entry("finishpoint", 0, 9)}));
    Chunk* chunk = Build(&data, Catalogue(), White0());
    eng::GameObject* player = MakePlayer({0, 0, 9});
    Step(15);  // 0.25 s inside
    player->Transform().SetPosition({0, 0, -9});
    // Time outside for the exit to be noticed; without it the two positions could merge into one
    // stay. The size check below confirms that two entries were seen.
    Step(6);
    player->Transform().SetPosition({0, 0, 9});
    Step(20);  // 0.33 s after the second enter: the first delay would have run out by now
    ASSERT_EQ(playerEnters.size(), 2u);
    EXPECT_FALSE(chunk->GoalsIsComplete().Value());
    // Now 20 + 12 = 32 frames, or 0.53 s, have passed since the second entry, just over the delay.
    Step(12);
    EXPECT_TRUE(chunk->GoalsIsComplete().Value());
}

// The stranger has a collider and a body and stands in the same spot for longer than the delay, so
// only what it is keeps it from counting. The player then completes the same finish, which proves
// that the zone itself works.
TEST_F(ChunkTest, OnlyTheCollidersOfThePlayerReachTheFinish) {
    const ChunkData data = Read(Document(kReach, {Entry("finishpoint", 0, 9)}));
    Chunk* chunk = Build(&data, Catalogue(), White0());
    eng::GameObject* stranger = eng::GameObject::Create("Enemy");
    stranger->SetLayer(GameLayers::Enemy);
    stranger->Transform().SetPosition({0, 0, 9});
    stranger->AddComponent<eng::BoxCollider>();
    stranger->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    Step(60);
    EXPECT_FALSE(chunk->GoalsIsComplete().Value());
    MakePlayer({0, 0, 9});
    Step(60);
    EXPECT_TRUE(chunk->GoalsIsComplete().Value());
}

TEST_F(ChunkTest, AnUnknownIdIsLoggedAndTheEntriesAfterItKeepTheirIndices) {
    const ChunkData data =
        Read(Document(kReach, {Entry("wall4", 0, 2), Entry("nope", 0, 4), Entry("finishpoint", 0, 9)}));
    eng::LogCapture log;
    Chunk* chunk = Build(&data, Catalogue(), White0());
    // One bad entry logs twice, first from the pool and then from the chunk, which adds the path
    // and the id. The total of 2 makes sure that the good entries log no errors.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't create object from pool!!"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Failed to create levelObject Chunk/nope: nope !"), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
    ASSERT_EQ(chunk->LevelObjects().Count(), 2);
    EXPECT_EQ(chunk->DocumentIndexOf(chunk->LevelObjects()[0].Get()), 0);
    // The finish is second in LevelObjects but third in the document. DocumentIndexOf must give
    // the document's number, 2, and not the position in the list, 1.
    EXPECT_EQ(chunk->DocumentIndexOf(chunk->GetFinishPoint()), 2);
}

// With "UseObjectNames" the id is matched against the catalogue's object name, and case matters:
// "Wall8" is found and "wall8" is not. These entries have no "MountPath", so nothing stands before
// the colon in the logged message.
TEST_F(ChunkTest, ObjectsNamedByTheirCatalogueNameWhenTheDocumentSaysSo) {
    const ChunkData data = Read(R"({"UseObjectNames": true, "LevelObjects": [
        {"Id": "Wall8", "Pos": {"X": 0}}, {"Id": "wall8", "Pos": {"X": 2}}]})");
    eng::LogCapture log;
    Chunk* chunk = Build(&data, Catalogue(), White0());
    EXPECT_EQ(chunk->LevelObjects().Count(), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Failed to create levelObject : wall8 !"), 1);
}

TEST_F(ChunkTest, TheNavigationMeshIsBuiltAroundTheObjectsBeforeSpawnersStart) {
    const ChunkData data = Read(Document(kKill, {Entry("wall8", 0, 0), Entry("spawner", 0, -5, 1)}));
    Chunk* chunk = Build(&data, &CatalogueWithSpawner(), White0());
    auto* spawner = dynamic_cast<TestSpawner*>(chunk->EnemySpawners()[0].Get());
    // The test spawner notes at its start whether there is mesh beneath it. The chunk must
    // therefore place the objects and build the mesh first, and start the spawners last.
    EXPECT_TRUE(spawner->navMeshUnderAtStart);
    eng::NavMeshHit hit;
    EXPECT_FALSE(eng::NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f));  // carved out by the wall
    EXPECT_TRUE(eng::NavMesh::SamplePosition({0, 0, 3}, hit, 0.2f));
    // The ground is 24 deep, so it ends at Z 12. A search radius of 0.2 from Z 13 cannot reach
    // back to it.
    EXPECT_FALSE(eng::NavMesh::SamplePosition({0, 0, 13}, hit, 0.2f));  // beyond the ground
    eng::NavMeshPath path;
    EXPECT_TRUE(eng::NavMesh::CalculatePath({0, 0, -3}, {0, 0, 3}, eng::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
    // A straight path has just its two ends as corners, so more than two means that it bends.
    EXPECT_GT(path.corners.size(), 2u);  // round the wall
}

// Missing data is an error in the log and not a crash: the chunk still rents its environment and
// builds a mesh on the bare ground, with no objects and no goals.
TEST_F(ChunkTest, NoChunkDataIsLoggedAndGivesAnEmptyChunkAroundTheEnvironment) {
    eng::LogCapture log;
    Chunk* chunk = Build(nullptr, Catalogue(), White0());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Chunk_test: no chunk data"), 1);
    EXPECT_EQ(chunk->LevelObjects().Count(), 0);
    EXPECT_NE(chunk->EnvironmentObject().Value(), nullptr);
    EXPECT_EQ(chunk->GoalsTotal().Value(), 0);
    eng::NavMeshHit hit;
    EXPECT_TRUE(eng::NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f));
}

// A field larger than the environment's ground: the same rented environment stretches to hold it,
// walls, ground and navigation mesh alike, and the next chunk of the usual size gets it back.
TEST_F(ChunkTest, ALargerFieldStretchesTheEnvironmentAndItsMeshAndTheNextChunkGetsThemBack) {
    // Written by hand because Document fixes the size at 14 by 24. The finish at (20, 28) lies
    // inside this field, whose half extents are 21 and 30, but far outside the usual one.
    const std::string wide = R"({"GoalType": 7, "Size": {"X": 42, "Y": 60}, "StartPos": {"Z": -28},
        "LevelObjects": [)" + Entry("finishpoint", 20, 28) +
                             "]}";
    const ChunkData large = Read(wide);
    const ChunkData usual = Read(Document(kReach, {Entry("finishpoint", 0, 9)}));
    const eng::LayerMask obstacles = eng::LayerMask::GetMask({"Obstacle"});
    const eng::LayerMask ground = eng::LayerMask::GetMask({"Ground"});
    struct Expected {
        const ChunkData* data;
        // The field's size divided by the usual 14 by 24: 42 / 14 = 3 and 60 / 24 = 2.5. The
        // height is never stretched, so y stays 1.
        eng::Vector3 scale;
        float wallX;  ///< Where a ray from the middle towards +X meets the wall.
        bool farCornerWalkable;
    };
    LevelObjectBase* environment = nullptr;
    // Large, usual, large again: the second pass shows that the stretch is undone, and the third
    // that a restored instance can be stretched once more.
    for (const Expected& e : {Expected{&large, {3, 1, 2.5f}, 21, true}, Expected{&usual, {1, 1, 1}, 7, false},
                              Expected{&large, {3, 1, 2.5f}, 21, true}}) {
        SCOPED_TRACE(e.wallX);
        Chunk* chunk = Build(e.data, Catalogue(), White0());
        LevelObjectBase* rented = chunk->EnvironmentObject().Value().Get();
        ASSERT_NE(rented, nullptr);
        if (environment) EXPECT_EQ(rented, environment);  // the same pooled instance every time
        environment = rented;
        const eng::Vector3 scale = rented->Transform().LocalScale();
        EXPECT_NEAR(scale.x, e.scale.x, 1e-4f);
        EXPECT_NEAR(scale.y, e.scale.y, 1e-4f);
        EXPECT_NEAR(scale.z, e.scale.z, 1e-4f);

        eng::RaycastHit hit;
        // The mask leaves out the ground, so the ray can meet only an obstacle. The wall's inner
        // face is half the field's width away: 21 for the large field and 7 for the usual one.
        ASSERT_TRUE(eng::Physics::Raycast({0, 0.5f, 0}, {1, 0, 0}, hit, 100, obstacles));
        EXPECT_NEAR(hit.point.x, e.wallX, 0.05f);
        // The stroke's rays land on the stretched ground, and the soldier can walk out there.
        EXPECT_EQ(eng::Physics::Raycast({20, 5, 28}, {0, -1, 0}, hit, 10, ground), e.farCornerWalkable);
        eng::NavMeshHit onMesh;
        // The mesh must agree with the colliders. In the usual chunk this point has neither ground
        // nor mesh, which shows that nothing of the large field is left over.
        EXPECT_EQ(eng::NavMesh::SamplePosition({20, 0, 28}, onMesh, 0.5f), e.farCornerWalkable);
        if (e.farCornerWalkable) {
            eng::NavMeshPath path;
            ASSERT_TRUE(eng::NavMesh::CalculatePath({0, 0, -28}, {20, 0, 28}, eng::NavMesh::AllAreas, path));
            EXPECT_EQ(path.status, eng::NavMeshPathStatus::Complete);
        }
        chunk->Cleanup();
        eng::Destroy(&chunk->GameObject());
        Step(1);
    }
}

TEST_F(ChunkTest, CleanupLeavesNoActiveObjectAndARebuiltChunkStartsFresh) {
    const ChunkData data = Read(Document(kReach, {Entry("wall4", 0, 2), Entry("finishpoint", 0, 9)}));
    Chunk* first = Build(&data, Catalogue(), White0());
    MakePlayer({0, 0, 9});
    Step(45);
    ASSERT_TRUE(first->GoalsIsComplete().Value());
    // The list is copied before Cleanup empties it, so that the objects can still be examined
    // afterwards.
    std::vector<eng::Ref<LevelObjectBase>> placed = first->LevelObjects().Items();
    LevelObjectBase* environment = first->EnvironmentObject().Value().Get();
    // The environment is not part of LevelObjects, so it is added by hand. It goes to the end,
    // which keeps placed[1] the finish, the document's second entry.
    placed.emplace_back(environment);
    ASSERT_NE(first->GetFinishPoint(), nullptr);

    first->Cleanup();
    // The finish stays alive in its pool, so only Cleanup can make the chunk forget it.
    EXPECT_EQ(first->GetFinishPoint(), nullptr);
    EXPECT_EQ(first->GetCameraPoint(), nullptr);
    eng::Destroy(&first->GameObject());
    EXPECT_EQ(first->LevelObjects().Count(), 0);
    EXPECT_EQ(first->EnvironmentObject().Value(), nullptr);
    // Returned objects must be switched off and marked idle but still exist, because the second
    // chunk below has to get the same instances again.
    for (const eng::Ref<LevelObjectBase>& ref : placed) {
        LevelObjectBase* object = ref.Get();
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->GameObject().ActiveInHierarchy()) << object->GameObject().Name();
        EXPECT_TRUE(object->IsIdleInPool()) << object->GameObject().Name();
        EXPECT_FALSE(object->IsDestroyed()) << object->GameObject().Name();
    }
    Step(1);

    playerEnters.clear();
    Chunk* second = Build(&data, Catalogue(), White0());
    FinishPoint* finish = second->GetFinishPoint();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish, placed[1].Get());  // the same pooled instance, reset
    // This instance was completed in the first chunk. If that state survived, the new chunk would
    // start with its goal already reached.
    EXPECT_FALSE(finish->IsComplete().Value());
    EXPECT_TRUE(finish->IsOpened());
    EXPECT_EQ(second->GoalsLeft().Value(), 1);
    EXPECT_FALSE(second->GoalsIsComplete().Value());
    EXPECT_EQ(second->EnvironmentObject().Value(), environment);
    EXPECT_TRUE(environment->GameObject().ActiveInHierarchy());
    EXPECT_EQ(finish->GetChunk(), second);
    Step(45);  // the player is still standing there: the finish is entered again
    EXPECT_TRUE(second->GoalsIsComplete().Value());
}

}  // namespace
}  // namespace game::test
