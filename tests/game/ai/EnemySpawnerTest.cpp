// Enemy spawners in a real chunk: one enemy per chunk, where it stands and
// looks, the route it is handed, completion when nothing could be spawned, the
// Kill and Boss goals through death and removal, and reuse without leftovers.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/ai/ActorAI.h"
#include "game/ai/spawners/BossSpawner.h"
#include "game/ai/states/AIPatrolState.h"
#include "game/world/Chunk.h"

namespace game::test {
namespace {

// Each test makes a chunk with the goal it needs, places spawners in it and calls StartSpawn()
// itself. Results are read at two levels: the spawner's lists and completion flag, and the chunk's
// count of living enemies and its goal. Entries find their enemy by name, so "Patroller" works
// because SetUp adds that template to the catalogue.
class EnemySpawnerTest : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        patroller = &Template(EnemyWith("Patroller", {{{"type", "AIPatrolState"}, {"_stayTime", 0.5}}}));
    }
    // By default the enemy looks along +z and has no route. Both the look point and the waypoints
    // are given relative to the spawner.
    static SpawnerData::SpawnEntryData Entry(const std::string& name, Vec3 look = {0, 0, 1},
                                             std::vector<std::optional<Vec3>> route = {}) {
        SpawnerData::SpawnEntryData entry;
        entry.EnemyName = name;
        entry.LookPoint = look;
        entry.WayPoints = std::move(route);
        return entry;
    }
    // Counts by hierarchy and not by the spawner's lists, so a corpse that has left
    // SpawnedEnemies() but still hangs below the spawner is found.
    int EnemiesUnder(const EnemySpawner& spawner) const {
        return static_cast<int>(spawner.GameObject().GetComponentsInChildren<EnemyBase>(true).size());
    }

    eng::GameObject* patroller = nullptr;
};

TEST_F(EnemySpawnerTest, SpawnsTheFirstEntryOnceAtTheSpawnerFacingItsLookPoint) {
    FreshChunk(GoalTypes::Kill);
    EnemySpawner& spawner =
        PlaceSpawner({10, 0, 10}, {Entry("Patroller"), Entry("Patroller"), Entry("Patroller")});
    spawner.Transform().SetEulerAngles({0, 90, 0});  // the spawner's own turn does not matter
    spawner.StartSpawn();
    // The repeated call must add nobody, and the three entries together must still give a single
    // enemy.
    spawner.StartSpawn();
    ASSERT_EQ(spawner.SpawnedEnemies().Count(), 1);
    EXPECT_EQ(CurrentChunk().AliveEnemies().Count(), 1);
    EXPECT_TRUE(spawner.IsSpawnCompleted().Value());
    const EnemyBase* enemy = spawner.SpawnedEnemies()[0];
    EXPECT_LT(eng::Vector3::Distance(enemy->Transform().Position(), {10, 0, 10}), 0.1f);
    // The look point (0, 0, 1) counts from the spawner at (10, 0, 10), which gives +z. Taken as a
    // world position it would turn the enemy towards (-10, 0, -9), and the spawner's own turn
    // would give a third direction.
    EXPECT_LT(eng::Vector3::Angle(enemy->Transform().Forward(), eng::Vector3::Forward()), 0.5f);
}

TEST_F(EnemySpawnerTest, TheRouteIsOffsetByTheSpawnerPosition) {
    FreshChunk(GoalTypes::Kill);
    EnemySpawner& spawner =
        PlaceSpawner({10, 0, 10}, {Entry("Patroller", {0, 0, 1}, {Vec3{1, 0, 0}, Vec3{0, 0, 2}})});
    spawner.StartSpawn();
    ASSERT_EQ(spawner.SpawnedEnemies().Count(), 1);
    const auto* patrol = spawner.SpawnedEnemies()[0]->GameObject().GetComponent<AIPatrolState>();
    ASSERT_EQ(patrol->WayPoints().size(), 2u);
    // The spawner's (10, 0, 10) plus (1, 0, 0) gives (11, 0, 10), and plus (0, 0, 2) gives (10, 0,
    // 12).
    EXPECT_EQ(patrol->WayPoints()[0], eng::Vector3(11, 0, 10));
    EXPECT_EQ(patrol->WayPoints()[1], eng::Vector3(10, 0, 12));
}

TEST_F(EnemySpawnerTest, SpawningNothingStillCompletesSoTheKillGoalIsMet) {
    eng::LogCapture log;
    Chunk& chunk = FreshChunk(GoalTypes::Kill);
    EnemySpawner& unknown = PlaceSpawner({0, 0, 5}, {Entry("NoSuchEnemy")});
    EnemySpawner& empty = PlaceSpawner({5, 0, 5}, {});
    unknown.StartSpawn();
    empty.StartSpawn();
    EXPECT_EQ(unknown.SpawnedEnemies().Count(), 0);
    EXPECT_EQ(empty.SpawnedEnemies().Count(), 0);
    EXPECT_TRUE(unknown.IsSpawnCompleted().Value());
    EXPECT_TRUE(chunk.EnemiesSpawnIsComplete().Value());
    EXPECT_TRUE(chunk.GoalsIsComplete().Value());
    // One error from each spawner: an empty entry list ends in the same message as an unknown
    // name.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "SpawnEnemy: enemy is NULL!!"), 2);
}

TEST_F(EnemySpawnerTest, ABossSpawnerThatSpawnedNothingCompletesWithAnError) {
    eng::LogCapture log;
    Chunk& chunk = FreshChunk(GoalTypes::Boss);
    // The cast holds because the last argument makes PlaceSpawner() rent from the boss spawner
    // template.
    auto& boss = static_cast<BossSpawner&>(PlaceSpawner({0, 0, 5}, {Entry("NoSuchBoss")}, true));
    boss.StartSpawn();
    EXPECT_TRUE(boss.IsComplete().Value());
    EXPECT_TRUE(chunk.GoalsIsComplete().Value());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "spawned no boss"), 1);
}

TEST_F(EnemySpawnerTest, DeathsCompleteTheKillGoalOnlyWhenTheLastEnemyLeaves) {
    Chunk& chunk = FreshChunk(GoalTypes::Kill);
    EnemySpawner& a = PlaceSpawner({0, 0, 5}, {Entry("Patroller")});
    EnemySpawner& b = PlaceSpawner({4, 0, 5}, {Entry("Patroller")});
    a.StartSpawn();
    b.StartSpawn();
    // Both pointers are fetched before the first kill, since a dead enemy leaves SpawnedEnemies()
    // at once.
    EnemyBase* first = a.SpawnedEnemies()[0];
    EnemyBase* second = b.SpawnedEnemies()[0];
    first->Kill();
    EXPECT_EQ(a.SpawnedEnemies().Count(), 0);
    // The first spawner is done as soon as its own enemy is dead, while the chunk still waits for
    // the one of the second spawner.
    EXPECT_TRUE(a.IsCompeted().Value());
    EXPECT_FALSE(chunk.GoalsIsComplete().Value());
    second->Kill();
    EXPECT_TRUE(chunk.GoalsIsComplete().Value());
    EXPECT_EQ(chunk.AliveEnemies().Count(), 0);
}

TEST_F(EnemySpawnerTest, TheBossGoalCompletesWhenTheBossDies) {
    eng::GameObject& bossTemplate = Template(EnemyWith("Cannon", {}));
    (void)bossTemplate;
    Chunk& chunk = FreshChunk(GoalTypes::Boss);
    auto& boss = static_cast<BossSpawner&>(PlaceSpawner({0, 0, 5}, {Entry("Cannon")}, true));
    // The total is checked after spawning and the goal must still be open then: the living boss is
    // what holds it back, unlike the case above where no boss appeared.
    boss.StartSpawn();
    EXPECT_EQ(chunk.GoalsTotal().Value(), 1);
    ASSERT_EQ(boss.SpawnedEnemies().Count(), 1);
    EXPECT_FALSE(chunk.GoalsIsComplete().Value());
    boss.SpawnedEnemies()[0]->Kill();
    EXPECT_TRUE(boss.IsComplete().Value());
    EXPECT_TRUE(chunk.GoalsIsComplete().Value());
}

TEST_F(EnemySpawnerTest, TheDeadLieForTheCleanupDelayThenGoBackToThePool) {
    FreshChunk(GoalTypes::Kill);
    EnemySpawner& spawner = PlaceSpawner({0, 0, 5}, {Entry("Patroller")});
    spawner.StartSpawn();
    EnemyBase* enemy = spawner.SpawnedEnemies()[0];
    enemy->Kill();
    // Death moves the enemy from the spawned list to the list awaiting removal; it does not go
    // back to the pool yet.
    EXPECT_EQ(spawner.EnemiesToRemoveCount(), 1);
    EXPECT_FALSE(enemy->IsIdleInPool());
    Step(60 * 4);  // 4 s of the 5 s delay
    EXPECT_FALSE(enemy->IsIdleInPool());
    // 360 frames at 1/60 s make 6 s in all, which is past the 5 s delay.
    Step(60 * 2);
    EXPECT_TRUE(enemy->IsIdleInPool());
    EXPECT_EQ(spawner.EnemiesToRemoveCount(), 0);
    EXPECT_EQ(EnemiesUnder(spawner), 0);
}

TEST_F(EnemySpawnerTest, AReusedSpawnerBringsNoCorpseAndFollowsTheSessionOncePerLife) {
    FreshChunk(GoalTypes::Kill);
    EnemySpawner* spawner = &PlaceSpawner({0, 0, 5}, {Entry("Patroller")});
    spawner->StartSpawn();
    spawner->SpawnedEnemies()[0]->Kill();  // a corpse waiting for its delay
    // Taken while the first life's spawner still follows the session. A subscription left behind
    // by a returned spawner would raise the count by one with each round.
    const int baseline = manager->GameStateChangedAsObservable().SubscriberCount();
    for (int life = 0; life < 3; ++life) {
        SCOPED_TRACE(life);
        FreshChunk(GoalTypes::Kill);  // the old chunk's clean-up returns the spawner
        EnemySpawner* again = &PlaceSpawner({0, 0, 5}, {Entry("Patroller")});
        // Without the same object coming back, the checks for leftovers below would look at a new
        // spawner and pass for nothing.
        ASSERT_EQ(again, spawner);
        EXPECT_EQ(EnemiesUnder(*again), 0);
        EXPECT_EQ(again->EnemiesToRemoveCount(), 0);
        EXPECT_FALSE(again->IsSpawnCompleted().Value());
        again->StartSpawn();
        // This enemy is left alive, so the second and third rounds clean up a chunk with a living
        // enemy, while the first one had a corpse.
        EXPECT_EQ(again->SpawnedEnemies().Count(), 1);
        EXPECT_EQ(manager->GameStateChangedAsObservable().SubscriberCount(), baseline);
    }
}

}  // namespace
}  // namespace game::test
