// Straight flight: what ends a bullet's flight, what it passes, that a fast
// bullet at double speed cannot step over a thin wall or an enemy, and that one
// pooled bullet serves the player and then an enemy without hitting the wrong
// side. A cannon shell's splash kills every enemy of a close group once.
#include <gtest/gtest.h>

#include <vector>

#include "WeaponFixture.h"
#include "engine/core/Transform.h"
#include "game/actors/Player.h"
#include "game/combat/fx/ProjectilePoolable.h"
#include "game/combat/missiles/ForwardMovingMissile.h"
#include "game/core/GameModel.h"

namespace game::test {
namespace {

using eng::Vector3;

// The soldier at the origin is the shooter in most tests. Shots leave from z 0.6 at a height of 1,
// and the expected positions are worked out from there.
class MissileFlightTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        soldier = &SoldierAt({0, 0, 0});
        // Counts the notifications and ignores the number each one carries, so ownerHits says how
        // often the owner was told, not how much damage was done.
        soldier->OnMyMissileHitAsObservable().Subscribe([this](int) { ++ownerHits; }).AddTo(subscriptions);
    }
    void TearDown() override {
        // The handler captures this fixture and listens to the soldier, so it is dropped before
        // the base class takes the world down.
        subscriptions.Clear();
        WeaponTest::TearDown();
    }
    /// Steps frames until no missile is in flight (at most frames); false when one still flies.
    bool FlyOut(int frames = 600) {
        // With nothing in flight the loop does not run and the result is true at once, so the call
        // means something only after a Launch.
        for (int i = 0; i < frames && !ActiveMissiles().empty(); ++i)
            Step();
        return ActiveMissiles().empty();
    }

    Player* soldier = nullptr;
    int ownerHits = 0;
    eng::SubscriptionGroup subscriptions;
};

TEST_F(MissileFlightTest, AStopperEndsTheFlightAtItsFaceWithAHitEffectAndTellsTheOwner) {
    AddStopperWall({0, 1, 6}, {4, 2, 0.5f});
    MissileBase& bullet = Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Forward());
    ASSERT_NE(bullet.ProjectileObject(), nullptr);
    // The visual is remembered before the flight because a returned missile no longer points to
    // it.
    ProjectilePoolable* projectile = bullet.ProjectileObject();

    ASSERT_TRUE(FlyOut());
    const std::vector<FxPoolable*> sparks = ActiveFx("HitSpark");
    ASSERT_EQ(sparks.size(), 1u);
    // The wall's centre is at 6 and it is 0.5 deep, so its near face is at 6 - 0.25 = 5.75.
    EXPECT_NEAR(sparks[0]->Transform().Position().z, 5.75f, 1e-3f) << "on the wall's near face";
    EXPECT_EQ(ownerHits, 1);
    EXPECT_TRUE(projectile->IsIdleInPool()) << "the visual goes back with its missile";
}

TEST_F(MissileFlightTest, ANonStopperIsDamagedAndPassedUntilAWallEndsTheFlight) {
    FixtureCrate& crate = AddCrate({0, 1, 3});
    // Ten points let the crate outlast the bullet's damage, so it is still standing when the
    // bullet passes.
    crate.health = crate.maxHealth = 10;
    AddStopperWall({0, 1, 8}, {4, 2, 0.5f});
    Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Forward());

    ASSERT_TRUE(FlyOut());
    EXPECT_GE(crate.damageTaken, 1);
    const std::vector<FxPoolable*> sparks = ActiveFx("HitSpark");
    ASSERT_EQ(sparks.size(), 1u) << "the crate did not end the flight";
    // The single spark is at the wall, 8 - 0.25 = 7.75, and not at the crate at 3.
    EXPECT_NEAR(sparks[0]->Transform().Position().z, 7.75f, 1e-3f);
}

TEST_F(MissileFlightTest, TheLifetimeEndsAFlightSilently) {
    // Fired backward, away from anything it could hit, so only the lifetime can end the flight.
    MissileBase& bullet = Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Back());
    ProjectilePoolable* projectile = bullet.ProjectileObject();
    Step(60);
    EXPECT_FALSE(bullet.IsIdleInPool()) << "still flying after a second of its 1.5";
    // 60 + 40 frames are about 1.67 s, past the 1.5 s lifetime.
    Step(40);
    EXPECT_TRUE(bullet.IsIdleInPool());
    EXPECT_TRUE(projectile->IsIdleInPool());
    EXPECT_TRUE(ActiveFx("HitSpark").empty());
    EXPECT_EQ(ownerHits, 0);
}

TEST_F(MissileFlightTest, ABulletWithoutAVisualNeverMovesAndEndsWithItsLifetime) {
    eng::GameObject* root = Template("templates/missiles/Bullet");
    // The template itself is changed, and before the Launch, because the bullet is made from it.
    eng::test::SetField(*root->GetComponent<ForwardMovingMissile>(), "_projectileTemplate",
                        eng::AssetRef<eng::GameObject>());
    FixtureSpawner& spawner = AddSpawner();
    // The enemy stands right in the line of fire, so a bullet that moved would have hurt him.
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 3});
    MissileBase& bullet = Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Forward());
    EXPECT_EQ(bullet.ProjectileObject(), nullptr);
    // 100 frames are enough only for the 1.5 s lifetime, which is 90 frames.
    ASSERT_TRUE(FlyOut(100));
    EXPECT_EQ(enemy.HealthPoints().Value(), 10);
    EXPECT_EQ(ownerHits, 0);
    EXPECT_TRUE(ActiveFx("HitSpark").empty());
}

// The expected ends follow from the numbers: the wall's near face is 4 - 0.25 = 3.75, and a shot
// of range 4 from z 0.6 ends at 4.6. The enemy at 6 is met at 5.65, 0.35 before his centre.
TEST_F(MissileFlightTest, AHitScanShotDamagesTheFirstActorInRangeAndStopsAtAnythingElse) {
    struct Case {
        const char* name;
        float enemyZ;
        float wallZ;  // 0: no wall
        float range;
        bool damaged;
        float endZ;  // where the hit effect shows
    } cases[] = {
        {"enemy in range", 6, 0, 10, true, 5.65f},
        {"wall before the enemy", 6, 4, 10, false, 3.75f},
        {"enemy beyond range", 6, 0, 4, false, 4.6f},
    };
    for (const Case& c : cases) {
        FixtureSpawner& spawner = AddSpawner();
        EnemyBase& enemy = AddEnemy(spawner, {0, 0, c.enemyZ});
        eng::GameObject* wall = c.wallZ > 0 ? &AddStopperWall({0, 1, c.wallZ}, {4, 2, 0.5f}) : nullptr;
        Launch("templates/missiles/HitScan", *soldier, {0, 1, 0.6f}, Vector3::Forward(), c.range);
        ASSERT_TRUE(FlyOut(3)) << c.name << ": the shot ends on its first frame";
        EXPECT_EQ(enemy.HealthPoints().Value() < 10, c.damaged) << c.name;
        const std::vector<FxPoolable*> sparks = ActiveFx("HitSpark");
        ASSERT_EQ(sparks.size(), 1u) << c.name;
        EXPECT_NEAR(sparks[0]->Transform().Position().z, c.endZ, 1e-2f) << c.name;
        // All cases share one world. A spark left over would make the next case count two, and an
        // enemy or wall left active would stand in the next shot's way.
        sparks[0]->ReturnToPool();
        enemy.GameObject().SetActive(false);
        if (wall) wall->SetActive(false);
    }
}

// At time scale 2 and 90 m/s a bullet travels 3 m a frame: the half-metre probe around its old
// position would pass both an enemy and a thin wall placed between two probes.
class FastFlightTest : public MissileFlightTest {
protected:
    void SetUp() override {
        MissileFlightTest::SetUp();
        eng::GameObject* root = Template("templates/missiles/Bullet");
        // Speed is set on the template before any bullet is made from it.
        eng::test::SetField(*root->GetComponent<ForwardMovingMissile>(), "_speed", 90.0f);
        manager->SetTimeScale(2);
    }
};

TEST_F(FastFlightTest, AFastBulletAtDoubleTimeStillHitsAnEnemy) {
    FixtureSpawner& spawner = AddSpawner();
    // In steps of 3 m from 0.6 the bullet stands at 9.6 and then at 12.6. The enemy at 11.1 is
    // midway, 1.5 m from either, so checks at the stopping points alone would miss him.
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 11.1f});
    Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Forward());
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(enemy.HealthPoints().Value(), 9);
    EXPECT_EQ(ownerHits, 1);
}

TEST_F(FastFlightTest, AFastBulletAtDoubleTimeStopsAtAThinWall) {
    // The wall reaches from 14.5 to 14.7, while the bullet stands at 12.6 and then at 15.6, more
    // than half a metre away both times.
    AddStopperWall({0, 1, 14.6f}, {4, 2, 0.2f});
    Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Forward());
    ASSERT_TRUE(FlyOut());
    const std::vector<FxPoolable*> sparks = ActiveFx("HitSpark");
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_NEAR(sparks[0]->Transform().Position().z, 14.5f, 1e-3f);
}

TEST_F(MissileFlightTest, OnePooledBulletFiredByThePlayerThenByAnEnemyNeverHitsItsOwnSide) {
    EnterGame();
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& shooter = AddEnemy(spawner, {0, 0, 8});
    MissileBase& first = Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Forward());
    // The first bullet has to finish its flight, or it would not be in the pool for the enemy to
    // be given.
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(shooter.HealthPoints().Value(), 9) << "the player's bullet hits an enemy";

    // Added only after the first shot, which would otherwise have hit this enemy and not the one
    // at 8.
    EnemyBase& between = AddEnemy(spawner, {0, 0, 4});
    const int playerHealth = soldier->HealthPoints().Value();
    MissileBase& second = Launch("templates/missiles/Bullet", shooter, {0, 1, 7.4f}, Vector3::Back());
    ASSERT_EQ(&second, &first) << "the pool hands out the same instance";
    // The mask from the player's shot must not linger; with the Enemy layer still in it the bullet
    // would hit the enemy in between.
    EXPECT_FALSE(second.HitMask().Contains(eng::LayerMask::NameToLayer("Enemy")));
    EXPECT_EQ(second.AuthoredHitMask(), first.AuthoredHitMask());
    ASSERT_TRUE(FlyOut());
    EXPECT_EQ(between.HealthPoints().Value(), 10) << "an enemy bullet passes through enemies";
    EXPECT_EQ(soldier->HealthPoints().Value(), playerHealth - 1);
}

TEST_F(MissileFlightTest, ASplashOverThreeOneHealthEnemiesOfOneSpawnerKillsEachOnce) {
    FixtureSpawner& spawner = AddSpawner();
    // All three are in one spawner's list, which loses an entry with each death, so the splash has
    // to cope with the list shrinking while it kills. The outer two are 1.3 m from the middle one.
    std::vector<EnemyBase*> enemies = {&AddEnemy(spawner, {0, 0, 6}, 1),
                                       &AddEnemy(spawner, {1.2f, 0, 6.5f}, 1),
                                       &AddEnemy(spawner, {-1.2f, 0, 6.5f}, 1)};
    std::vector<int> changes(enemies.size(), 0);
    for (size_t i = 0; i < enemies.size(); ++i) {
        // The index is captured by value, since the loop has moved on by the time the handler
        // runs.
        enemies[i]
            ->OnHealthPointsChangeAsObservable()
            .Subscribe([&changes, i](const eng::Vector2Int&) { ++changes[i]; })
            .AddTo(subscriptions);
    }
    Launch("templates/missiles/CannonShell", *soldier, {0, 1, 0.6f}, Vector3::Forward());
    ASSERT_TRUE(FlyOut());
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_TRUE(enemies[i]->IsDead()) << i;
        // One change each: the enemy struck directly must not be damaged again by the splash.
        EXPECT_EQ(changes[i], 1) << i;
    }
    EXPECT_EQ(spawner.enemies.Count(), 0);
    EXPECT_EQ(ActiveFx("CannonBlast").size(), 1u);
}

TEST_F(MissileFlightTest, AnEnemyBulletSlowsTimeNearThePlayerUntilItIsReturned) {
    EnterGame();
    manager->SetTimeScale(1);
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {2, 0, 0});
    MissileBase& own = Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Back());
    EXPECT_FLOAT_EQ(manager->CalculateTimeScaleAffectos(), 1) << "the player's bullets leave time alone";
    // Returned first, so that the enemy bullet is the only one that can affect the next reading.
    own.ReturnToPool();

    // This bullet flies away from the player and still slows time, so nearness counts here and not
    // heading, unlike the alert in the next test.
    MissileBase& bullet = Launch("templates/missiles/EnemyBullet", enemy, {1.4f, 1, 0}, Vector3::Right());
    EXPECT_LT(manager->CalculateTimeScaleAffectos(), 0.9f);
    bullet.ReturnToPool();
    // No frame is stepped in between: the return itself has to end the bullet's effect on time.
    EXPECT_FLOAT_EQ(manager->CalculateTimeScaleAffectos(), 1);
}

TEST_F(MissileFlightTest, AnEnemyBulletHeadingForThePlayerRaisesTheSlowMotionAlertWhenItIsOn) {
    EnterGame();
    GameModel::Instance()->SetBoolParam(GameParams::SlowMotionEnabled, true);
    std::vector<Actor*> alerts;
    manager->OnSlowMoAlertAsObservable()
        .Subscribe([&](Actor* a) { alerts.push_back(a); })
        .AddTo(subscriptions);
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 4});
    Launch("templates/missiles/EnemyBullet", enemy, {0, 1, 3.4f}, Vector3::Back());
    Step();
    ASSERT_FALSE(alerts.empty()) << "the player is within the alert distance ahead";
    // The alert names the shooter, not the bullet. Only the first entry is checked, so more than
    // one alert for the same flight would be accepted.
    EXPECT_EQ(alerts.front(), &enemy);

    for (MissileBase* missile : ActiveMissiles())
        missile->ReturnToPool();
    // Cleared only after the first bullet is gone, so whatever is in the list afterwards comes
    // from the second one. That one starts at the same place and differs only in direction.
    alerts.clear();
    Launch("templates/missiles/EnemyBullet", enemy, {0, 1, 3.4f}, Vector3::Forward());
    Step();
    EXPECT_TRUE(alerts.empty()) << "a bullet flying away from the player is no danger";
}

}  // namespace
}  // namespace game::test
