// The shipped weapon, missile and effect templates read without an error and
// are complete: every weapon has a name, its class, a fire point ahead of its
// grip, a launch slot naming a missile and (but the turret) shot sounds; every
// missile and effect is the pooled kind its users rent; walls stop missiles.
#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/combat/fx/ProjectilePoolable.h"
#include "game/world/Obstacle.h"

namespace game::test {
namespace {

class CombatTemplatesTest : public WeaponTest {
protected:
    // The log is captured before the template is read, so just the messages of this one load are
    // counted. The checks do not stop the test, and a null root is passed on, so callers test the
    // result before using it.
    eng::GameObject* LoadClean(const std::string& id) {
        eng::LogCapture log;
        eng::GameObject* root = Template(id);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << id;
        EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0) << id;
        return root;
    }
};

TEST_F(CombatTemplatesTest, EveryWeaponHasANameAClassAFirePointAMissileAndItsShotSounds) {
    // The sounds flag is compared both ways: a weapon marked false must have no shot sounds at
    // all, so giving the turret gun a sound means changing its row too.
    struct Case {
        const char* id;
        WeaponClasses weaponClass;
        bool sounds;
    } cases[] = {
        {"Pistol", WeaponClasses::Pistol, true},    {"Rifle", WeaponClasses::Rifle, true},
        {"Shotgun", WeaponClasses::Shotgun, true},  {"MiniGun", WeaponClasses::MiniGun, true},
        {"Cannon", WeaponClasses::Cannon, true},    {"Machete", WeaponClasses::Melee, true},
        {"EnemyRifle", WeaponClasses::Rifle, true}, {"TurretGun", WeaponClasses::Rifle, false},
    };
    for (const Case& c : cases) {
        const std::string id = std::string("templates/weapons/") + c.id;
        eng::GameObject* root = LoadClean(id);
        // The ASSERT checks guard the pointers used after them and end the whole test, so weapons
        // further down the table are not looked at; the EXPECT checks let the loop go on.
        ASSERT_NE(root, nullptr) << id;
        const WeaponBase* weapon = root->GetComponent<WeaponBase>();
        ASSERT_NE(weapon, nullptr) << id;
        EXPECT_FALSE(weapon->Name().empty()) << id;
        EXPECT_EQ(weapon->WeaponClass(), c.weaponClass) << id;
        ASSERT_NE(weapon->FirePoint(), nullptr) << id;
        EXPECT_GT(weapon->FirePoint()->LocalPosition().z, 0.2f) << id << ": the muzzle is ahead of the grip";
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(weapon->Missiles().empty()) << id;
        for (const MissileSettings& slot : weapon->Missiles()) {
            // The slot must resolve before its component is asked for on the next line.
            ASSERT_TRUE(slot.MissileTemplate) << id;
            EXPECT_NE(slot.MissileTemplate->GetComponent<MissileBase>(), nullptr) << id;
        }
        EXPECT_GT(weapon->CurrentMissileSpeed(), 0) << id;
        EXPECT_GT(weapon->FireRate(), 0) << id;
        EXPECT_EQ(!weapon->ShotSounds().empty(), c.sounds) << id;
        // A clip can be listed and still fail to resolve, so each one is tested. For the turret
        // gun the loop runs zero times.
        for (const auto& clip : weapon->ShotSounds())
            EXPECT_TRUE(clip) << id << ": " << clip.Id();
    }
}

TEST_F(CombatTemplatesTest, MissilesAndEffectsAreThePooledKindsTheirUsersRent) {
    for (const char* id :
         {"Bullet", "EnemyBullet", "CannonShell", "HitScan", "ShotgunPellet", "MeleeStrike"}) {
        eng::GameObject* root = LoadClean(std::string("templates/missiles/") + id);
        ASSERT_NE(root, nullptr) << id;
        const MissileBase* missile = root->GetComponent<MissileBase>();
        ASSERT_NE(missile, nullptr) << id;
        EXPECT_GT(missile->DamageBase(), 0) << id;
        // The authored mask names obstacles but neither side, since one pooled missile may serve
        // the player and then an enemy. The side to hit is settled when it is fired; a layer of
        // either side authored here would let a missile hit its own.
        EXPECT_TRUE(missile->AuthoredHitMask().Contains(eng::LayerMask::NameToLayer("Obstacle"))) << id;
        EXPECT_FALSE(missile->AuthoredHitMask().Contains(eng::LayerMask::NameToLayer("Player"))) << id;
        EXPECT_FALSE(missile->AuthoredHitMask().Contains(eng::LayerMask::NameToLayer("Enemy"))) << id;
    }
    // The templates fall into two groups by the component their users rent: plain effects here,
    // projectile visuals in the next loop. A new template has to be added to the list of its kind
    // to be covered.
    for (const char* id : {"MuzzleFlash", "HitSpark", "CannonBlast", "Tracer"}) {
        eng::GameObject* root = LoadClean(std::string("templates/fx/") + id);
        ASSERT_NE(root, nullptr) << id;
        EXPECT_NE(root->GetComponent<FxPoolable>(), nullptr) << id;
    }
    for (const char* id : {"BulletProjectile", "EnemyBulletProjectile", "CannonShellProjectile"}) {
        eng::GameObject* root = LoadClean(std::string("templates/fx/") + id);
        ASSERT_NE(root, nullptr) << id;
        EXPECT_NE(root->GetComponent<ProjectilePoolable>(), nullptr) << id;
    }
    // The aim marker is only required to load without messages; no pooled component is asked of
    // it.
    EXPECT_NE(LoadClean("templates/fx/AimMarker"), nullptr);
}

TEST_F(CombatTemplatesTest, WallsPillarsAndTheBorderStopMissiles) {
    for (const char* id : {"Wall1", "Wall2", "Wall4", "Wall8", "Pillar"}) {
        eng::GameObject* root = LoadClean(std::string("templates/world/") + id);
        ASSERT_NE(root, nullptr) << id;
        const auto* obstacle = root->GetComponent<Obstacle>();
        ASSERT_NE(obstacle, nullptr) << id;
        EXPECT_TRUE(obstacle->CanStopMissile()) << id;
    }
    eng::GameObject* environment = LoadClean("templates/world/White_0");
    ASSERT_NE(environment, nullptr);
    int borders = 0;
    for (auto* obstacle : environment->GetComponentsInChildren<Obstacle>(true)) {
        // The layer matters because the missiles' authored masks contain Obstacle; a border on
        // another layer would not be among what they look for.
        EXPECT_EQ(obstacle->GameObject().Layer(), eng::LayerMask::NameToLayer("Obstacle"));
        ++borders;
    }
    // Every obstacle below the environment root is counted, not just those at its edge, so placing
    // another one inside this template makes the check fail.
    EXPECT_EQ(borders, 4);
}

}  // namespace
}  // namespace game::test
