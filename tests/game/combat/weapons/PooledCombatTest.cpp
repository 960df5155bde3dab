// Rent, return, rent again for every pooled weapon, missile and effect: the
// second life starts as clean as the first (idle, unaimed, no carrier, no
// receiver, the authored hit mask, no live particles or trail points), and what
// a life rented for itself went back with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WeaponFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/actors/Player.h"
#include "game/combat/fx/ProjectilePoolable.h"
#include "game/combat/fx/TracerFx.h"
#include "game/combat/weapons/MeleeWeapon.h"

namespace game::test {
namespace {

using eng::Vector3;

// Each test dirties a first life, returns it, rents the same template again and asserts that the
// same instance came back. Without that assertion a newly built object would pass every check for
// cleanness.
class PooledCombatTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        soldier = &SoldierAt({0, 0, 0});
    }
    template <class T>
    T* Rent(const std::string& id) {
        // Rents without a parent and without launching or equipping, so the second life shows the
        // bare state the pool hands out.
        return pool->CreateObject<T>(Template(id), nullptr);
    }
    // Sums over the whole tree, since an effect may be made of several particle systems and one
    // left alive would show.
    static int LiveParticles(eng::GameObject& root) {
        int count = 0;
        for (auto* p : root.GetComponentsInChildren<eng::ParticleSystem>(true))
            count += p->ParticleCount();
        return count;
    }
    static int TrailPoints(eng::GameObject& root) {
        int count = 0;
        for (auto* t : root.GetComponentsInChildren<eng::TrailRenderer>(true))
            count += t->PositionCount();
        return count;
    }

    Player* soldier = nullptr;
};

TEST_F(PooledCombatTest, EveryWeaponComesBackIdleUnaimedAndWithoutItsCarrier) {
    for (const char* id :
         {"templates/weapons/Pistol", "templates/weapons/Rifle", "templates/weapons/Shotgun",
          "templates/weapons/MiniGun", "templates/weapons/Cannon", "templates/weapons/Machete",
          "templates/weapons/EnemyRifle", "templates/weapons/TurretGun"}) {
        WeaponBase& weapon = Equip(id, *soldier);
        weapon.SetFiringRange(10);
        // The target is put half a metre ahead of the muzzle so that the aim is certain to be set
        // before the return, and zero afterwards proves it was cleared.
        weapon.SetTargetPosition(weapon.FirePosition() + Vector3{0, 0, 0.5f});
        if (auto* melee = dynamic_cast<MeleeWeapon*>(&weapon)) {
            FixtureCrate& crate = AddCrate({0, 1, 5});
            melee->SetDamageReceiver(&crate);
            // Firing is a ranged weapon's state; a melee weapon is checked for its receiver.
            ASSERT_EQ(melee->DamageReceiver(), &crate);
        } else {
            weapon.SingleShot();
            // Asserted so that the weapon is really returned in the middle of firing; from Idle
            // the checks after the return would prove nothing.
            ASSERT_EQ(weapon.WeaponState().Value(), WeaponStates::Firing) << id;
        }
        weapon.ReturnToPool();
        // The weapon must already be idle while it lies in the pool, not only once it is rented
        // again.
        EXPECT_EQ(weapon.WeaponState().Value(), WeaponStates::Idle) << id;

        auto* again = Rent<WeaponBase>(id);
        ASSERT_EQ(again, &weapon) << id;
        EXPECT_EQ(again->WeaponState().Value(), WeaponStates::Idle) << id;
        EXPECT_EQ(again->Carrier(), nullptr) << id;
        EXPECT_EQ(again->TargetPosition(), Vector3::Zero()) << id;
        if (auto* melee = dynamic_cast<MeleeWeapon*>(again))
            EXPECT_EQ(melee->DamageReceiver(), nullptr) << id;
        // 1.5 s of frames give a countdown surviving from the first life the time to change the
        // state.
        Step(90);
        EXPECT_EQ(again->WeaponState().Value(), WeaponStates::Idle) << id << ": no countdown left over";
        again->ReturnToPool();
    }
}

TEST_F(PooledCombatTest, MissilesFlyingAsAWeaponsChildrenEndWhenTheWeaponIsReturned) {
    WeaponBase& rifle = Equip("templates/weapons/Rifle", *soldier);
    // The field is set on this one rifle, not on the template.
    eng::test::SetField(rifle, "_makeMissileChild", true);
    rifle.SetTargetPosition({0, 1, 10});
    rifle.SingleShot();
    // The pointers are taken before the weapon goes back. Pooled objects are kept and not
    // destroyed, so they can still be asked afterwards whether they are idle.
    const std::vector<MissileBase*> flying = ActiveMissiles();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->Transform().Parent(), &rifle.Transform());
    ProjectilePoolable* projectile = flying[0]->ProjectileObject();
    rifle.ReturnToPool();
    // The return has to reach down the chain: the weapon ends its missile, and the missile gives
    // back its visual.
    EXPECT_TRUE(flying[0]->IsIdleInPool());
    EXPECT_TRUE(projectile->IsIdleInPool());
    EXPECT_TRUE(ActiveMissiles().empty());
}

TEST_F(PooledCombatTest, EveryMissileComesBackWithoutOwnerHitOrProjectileAndTheAuthoredMask) {
    for (const char* id : {"templates/missiles/Bullet", "templates/missiles/EnemyBullet",
                           "templates/missiles/CannonShell", "templates/missiles/HitScan",
                           "templates/missiles/ShotgunPellet", "templates/missiles/MeleeStrike"}) {
        // Shot backward and returned by hand straight away, so neither a hit nor the lifetime ends
        // the first life.
        MissileBase& missile = Launch(id, *soldier, {0, 1, 0.6f}, Vector3::Back());
        ProjectilePoolable* projectile = missile.ProjectileObject();
        EXPECT_EQ(missile.Owner(), soldier) << id;
        missile.ReturnToPool();
        // Not every missile has a visual, so the pointer may be null here.
        if (projectile) EXPECT_TRUE(projectile->IsIdleInPool()) << id;
        EXPECT_EQ(missile.ProjectileObject(), nullptr) << id;

        auto* again = Rent<MissileBase>(id);
        ASSERT_EQ(again, &missile) << id;
        EXPECT_EQ(again->Owner(), nullptr) << id;
        EXPECT_FALSE(again->IsHitComplete()) << id;
        EXPECT_EQ(again->HitMask(), again->AuthoredHitMask()) << id;
        // The first life's lifetime timer must not return the second life.
        Step(200);
        // The second life was rented but never launched, so it has no timer of its own; going idle
        // within these 200 frames could only come from the first life.
        EXPECT_FALSE(again->IsIdleInPool()) << id;
        again->ReturnToPool();
    }
}

TEST_F(PooledCombatTest, EffectsAreWipedOnReturnAndReturnThemselvesAfterTheirLifetime) {
    for (const char* id : {"templates/fx/MuzzleFlash", "templates/fx/HitSpark", "templates/fx/CannonBlast"}) {
        auto* fx = Rent<FxPoolable>(id);
        ASSERT_NE(fx, nullptr) << id;
        // A few frames are needed for particles to appear; the check for more than zero makes the
        // zero after the return meaningful.
        Step(3);
        EXPECT_GT(LiveParticles(fx->GameObject()), 0) << id;
        fx->ReturnToPool();
        EXPECT_EQ(LiveParticles(fx->GameObject()), 0) << id;

        auto* again = Rent<FxPoolable>(id);
        ASSERT_EQ(again, fx) << id;
        EXPECT_EQ(again->Transform().LocalPosition(), Vector3::Zero()) << id;
        // The lifetime in frames, with three to spare for the fraction the cast cuts off and for
        // the frame of the return. A lifetime of 0.5 s would give 30 + 3 = 33.
        const int frames = static_cast<int>(again->LifeTime() * 60) + 3;
        Step(frames);
        // Nobody returns the effect this time; it has to do so itself.
        EXPECT_TRUE(again->IsIdleInPool()) << id;
        EXPECT_EQ(LiveParticles(again->GameObject()), 0) << id;
    }
}

TEST_F(PooledCombatTest, AProjectileVisualStartsEachFlightWithoutTheLastOnesTrail) {
    MissileBase& bullet = Launch("templates/missiles/Bullet", *soldier, {0, 1, 0.6f}, Vector3::Forward());
    ProjectilePoolable* projectile = bullet.ProjectileObject();
    ASSERT_NE(projectile, nullptr);
    Step(5);
    EXPECT_GT(TrailPoints(projectile->GameObject()), 0);
    bullet.ReturnToPool();
    EXPECT_EQ(TrailPoints(projectile->GameObject()), 0);

    // Fired from x 3 where the first flight was at x 0, so a trail point left from it is
    // recognised below by its x.
    MissileBase& next = Launch("templates/missiles/Bullet", *soldier, {3, 1, 0.6f}, Vector3::Forward());
    ASSERT_EQ(next.ProjectileObject(), projectile);
    // Checked before any frame has run, so the trail has to be empty at the start and not merely
    // cleared in the first update.
    EXPECT_EQ(TrailPoints(projectile->GameObject()), 0);
    Step();
    for (auto* trail : projectile->GameObject().GetComponentsInChildren<eng::TrailRenderer>(true)) {
        for (const auto& point : trail->Points())
            EXPECT_GT(point.position.x, 2.0f) << "no point of the first flight's streak";
    }
}

TEST_F(PooledCombatTest, AShotgunPelletsTracerOutlivesThePelletAsItsOwnEffect) {
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 6});
    WeaponBase& shotgun = Equip("templates/weapons/Shotgun", *soldier);
    shotgun.SetFiringRange(12);
    shotgun.SetTargetPosition(enemy.GetWorldPos() + enemy.GetAimOffset());
    shotgun.SingleShot();
    // The muzzle position is kept because the tracers' start is compared with it after the frame
    // has been stepped.
    const Vector3 muzzle = shotgun.FirePosition();
    Step();
    EXPECT_TRUE(ActiveMissiles().empty()) << "hit-scan pellets end on their first frame";
    std::vector<TracerFx*> tracers;
    for (FxPoolable* fx : ActiveFx("Tracer"))
        tracers.push_back(dynamic_cast<TracerFx*>(fx));
    // One tracer for each of the five pellets, still active although the pellets themselves are
    // gone.
    ASSERT_EQ(tracers.size(), 5u);
    for (TracerFx* tracer : tracers) {
        auto* line = tracer->GameObject().GetComponentInChildren<eng::LineRenderer>(true);
        ASSERT_EQ(line->PositionCount(), 2);
        // The line runs from the muzzle to where the pellet ended, so its first point is the
        // muzzle and its second is well away from it.
        EXPECT_NEAR(Vector3::Distance(line->GetPosition(0), muzzle), 0, 1e-3f);
        EXPECT_GT(Vector3::Distance(line->GetPosition(1), muzzle), 1.0f);
    }
    EXPECT_LT(enemy.HealthPoints().Value(), 10) << "pellets hit the enemy ahead";
    // A quarter of a second is enough for the tracers to fade and go back to the pool by
    // themselves.
    Step(15);
    for (TracerFx* tracer : tracers) {
        EXPECT_TRUE(tracer->IsIdleInPool());
        EXPECT_EQ(tracer->GameObject().GetComponentInChildren<eng::LineRenderer>(true)->PositionCount(), 0);
    }

    // The next shot reuses the same tracers, drawn afresh at full strength.
    soldier->Transform().SetPosition({2, 0, 0});
    shotgun.SingleShot();
    Step();
    const std::vector<FxPoolable*> again = ActiveFx("Tracer");
    ASSERT_EQ(again.size(), 5u);
    for (FxPoolable* fx : again) {
        // Each tracer must be one of the first five; one from outside that set would not show
        // whether a used line is reset.
        EXPECT_NE(std::find(tracers.begin(), tracers.end(), fx), tracers.end()) << "a reused tracer";
        auto* line = fx->GameObject().GetComponentInChildren<eng::LineRenderer>(true);
        ASSERT_EQ(line->PositionCount(), 2);
        EXPECT_NEAR(Vector3::Distance(line->GetPosition(0), shotgun.FirePosition()), 0, 1e-3f);
        // A tracer ends its life faded, so the colour has to be restored when it is used again.
        EXPECT_GT(line->StartColor().a, 0.5f) << "not left faded by the last life";
    }
}

}  // namespace
}  // namespace game::test
