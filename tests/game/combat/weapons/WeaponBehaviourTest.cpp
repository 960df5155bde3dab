// What one fire request does: the spread table, the carrier's angle gate, the
// melee reach, the aim lead without NaN, the faults a weapon survives (missing
// or wrong templates, no fire point, no carrier), the firing state and the
// melee strike that lands once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "WeaponFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/actors/Player.h"
#include "game/combat/missiles/ForwardMovingMissile.h"
#include "game/combat/missiles/MeleeMissile.h"
#include "game/combat/weapons/MeleeWeapon.h"
#include "game/services/SoundManager.h"

namespace game::test {
namespace {

using eng::Vector3;
using eng::test::SetField;

// Each test starts with a soldier at the origin and a fixed random seed. Shoot hands back missiles
// before a frame can move them, so directions and origins are read just as they were launched.
class WeaponBehaviourTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        // The fixed seed makes the random draws repeat from run to run. Without it, the check that
        // some missile turns at least a degree could pass on one run and fail on the next.
        eng::Random::InitState(7);
        soldier = &SoldierAt({0, 0, 0});
    }
    /// The missiles one SingleShot launched (those rented by it, in flight before any frame).
    std::vector<MissileBase*> Shoot(WeaponBase& weapon) {
        // The snapshot is compared by address. A pooled missile that was idle before the shot is
        // not in it, so it counts as launched even when its object has flown before. A missile
        // already back in the pool when SingleShot returns is not reported.
        const std::vector<MissileBase*> before = ActiveMissiles();
        weapon.SingleShot();
        std::vector<MissileBase*> launched;
        for (MissileBase* m : ActiveMissiles()) {
            if (std::find(before.begin(), before.end(), m) == before.end()) launched.push_back(m);
        }
        return launched;
    }
    static MissileSettings Slot(eng::GameObject* missileTemplate, eng::Vector2 randomRotation = {0, 0}) {
        MissileSettings slot;
        slot.MissileTemplate = eng::AssetRef<eng::GameObject>("slot", missileTemplate);
        slot.RandomRotation = randomRotation;
        return slot;
    }
    // The vectors are copies, flattened onto the ground before they are compared, so a difference
    // in pitch between muzzle and target does not count as spread.
    static float FlatAngle(Vector3 a, Vector3 b) {
        a.y = b.y = 0;
        return Vector3::Angle(a, b);
    }
    static bool Finite(const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

    Player* soldier = nullptr;
};

TEST_F(WeaponBehaviourTest, TheSpreadStaysWithinHalfTheRandomTurnPlusTheGroupingAngle) {
    // Each bound is half the larger end of randomRotation plus the grouping angle, with 0.01
    // degrees of slack: 20 / 2 + 0 = 10 gives 10.01, and 10 / 2 + 2 = 7 gives 7.01.
    struct Case {
        float grouping;
        eng::Vector2 randomRotation;
        float widest;  // no missile turns farther off the aim line (degrees)
        bool spreads;  // some missile turns at least a degree off it
    } cases[] = {
        {0, {0, 0}, 1e-3f, false},
        {5, {0, 0}, 5.01f, true},
        {0, {-20, 20}, 10.01f, true},
        {2, {10, 10}, 7.01f, true},  // r = 5 always: between 3 and 7 degrees to the left
    };
    const Vector3 target{0, 1, 10};
    for (const Case& c : cases) {
        // The pool may hand back the rifle returned by the previous case, so both spread fields
        // are set again each time and no case depends on what the last one left.
        WeaponBase& rifle = Equip("templates/weapons/Rifle", *soldier);
        SetField(rifle, "_shotGroupingAngle", c.grouping);
        SetField(rifle, "_missileSettings",
                 std::vector<MissileSettings>{Slot(Template("templates/missiles/Bullet"), c.randomRotation)});
        rifle.SetTargetPosition(target);
        // The aim line starts at the fire point, not at the soldier, because the turn of a missile
        // is measured from there.
        const Vector3 aim = (target - rifle.FirePosition()).Normalized();
        float widest = 0;
        for (int shot = 0; shot < 30; ++shot) {
            const std::vector<MissileBase*> launched = Shoot(rifle);
            ASSERT_EQ(launched.size(), 1u);
            widest = std::max(widest, FlatAngle(launched[0]->Transform().Forward(), aim));
            // Returning the missile keeps flying ones from piling up in the scene over the thirty
            // shots.
            launched[0]->ReturnToPool();
        }
        EXPECT_LE(widest, c.widest) << c.grouping << " " << c.randomRotation.x;
        // The upper bound alone would also accept a weapon that ignores its spread settings. This
        // check demands a turn of at least a degree where spread is set, and none that large where
        // it is not.
        EXPECT_EQ(widest >= 1, c.spreads) << c.grouping << " " << c.randomRotation.x;
        rifle.ReturnToPool();
    }
}

// Pellets are compared with the first one only, and a single pellet more than 0.01 degrees away
// from it is enough. Five pellets sharing one draw would fail, while two that happen to match do
// no harm.
TEST_F(WeaponBehaviourTest, EachLaunchSlotLaunchesItsOwnMissile) {
    WeaponBase& shotgun = Equip("templates/weapons/Shotgun", *soldier);
    ASSERT_EQ(shotgun.Missiles().size(), 5u);
    shotgun.SetTargetPosition({0, 1, 10});
    const std::vector<MissileBase*> pellets = Shoot(shotgun);
    ASSERT_EQ(pellets.size(), 5u);
    int distinct = 0;
    for (size_t i = 1; i < pellets.size(); ++i) {
        if (FlatAngle(pellets[i]->Transform().Forward(), pellets[0]->Transform().Forward()) > 0.01f)
            ++distinct;
    }
    EXPECT_GT(distinct, 0) << "every pellet draws its own direction";
    EXPECT_EQ(shotgun.WeaponState().Value(), WeaponStates::Firing);
}

// The shotgun launches five missiles yet must use one voice, so the sound belongs to the shot and
// not to the slot. The turret gun must launch without using a voice at all.
TEST_F(WeaponBehaviourTest, AShotPlaysOneOfItsSoundsOnceHoweverManyMissilesItLaunches) {
    eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    eng::AudioSystem& audio = engine.GetSystem<eng::AudioSystem>();
    struct Case {
        const char* id;
        int voices;
    } cases[] = {
        {"templates/weapons/Shotgun", 1}, {"templates/weapons/Rifle", 1}, {"templates/weapons/TurretGun", 0}};
    for (const Case& c : cases) {
        // Voices left from the previous weapon would otherwise be added to this weapon's count.
        audio.StopAll();
        WeaponBase& weapon = Equip(c.id, *soldier);
        weapon.SetTargetPosition({0, 1, 10});
        // This gives the turret's zero its meaning: the weapon did fire, and still no voice is
        // active.
        ASSERT_FALSE(Shoot(weapon).empty()) << c.id;
        EXPECT_EQ(audio.ActiveVoiceCount(), c.voices) << c.id;
    }
}

TEST_F(WeaponBehaviourTest, TheAngleGateRefusesShotsWhileTheCarrierFacesAway) {
    WeaponBase& rifle = Equip("templates/weapons/Rifle", *soldier);
    SetField(rifle, "_useAngleWeaponPlayer", true);
    // The limit of 5 degrees lies well between the two angles tried. Seen from the weapon, 0.3 m
    // ahead of the soldier, the 3-degree target is about 3.1 degrees off, so the choice of origin
    // does not change the outcome.
    SetField(rifle, "_angleWeaponPlayer", 5.0f);
    const auto pointAt = [](float degrees) {
        // Turns a point 10 m ahead about the vertical axis, so the targets lie on a circle around
        // the soldier and differ in direction only.
        return eng::Quaternion::AngleAxis(degrees, Vector3::Up()) * Vector3{0, 0, 10};
    };
    rifle.SetTargetPosition(pointAt(10));
    EXPECT_TRUE(Shoot(rifle).empty()) << "10 degrees off";
    rifle.SetTargetPosition(pointAt(3));
    EXPECT_EQ(Shoot(rifle).size(), 1u) << "3 degrees off";
}

TEST_F(WeaponBehaviourTest, TheMeleeReachIsTheRangeAheadAndAMetreAllAround) {
    WeaponBase& machete = Equip("templates/weapons/Machete", *soldier);
    // A range of 2 m is longer than the metre that counts all around, so offsets between the two
    // lengths show which rule let a target in.
    machete.SetFiringRange(2);
    const Vector3 origin = machete.FirePosition();
    // The last two offsets are 1.70 m and 1.51 m long, both past the metre and inside the range,
    // so direction alone decides. The nearer one is refused because it lies too far to the side.
    struct Case {
        Vector3 offset;
        bool reaches;
    } cases[] = {
        {{0, 0, -1.5f}, false},   // behind, beyond a metre
        {{0, 0, -0.8f}, true},    // behind, but within a metre
        {{0, 0, 1.5f}, true},     // ahead, in range
        {{0, 0, 2.5f}, false},    // ahead, out of range
        {{1.2f, 0, 1.2f}, true},  // 45 degrees off: cosine 0.71 within (0.5, 1)
        {{1.5f, 0, 0.2f}, false}  // to the side: cosine 0.13
    };
    for (const Case& c : cases) {
        machete.SetTargetPosition(origin + c.offset);
        EXPECT_EQ(machete.CanShootAtEnemy(), c.reaches) << c.offset.x << "," << c.offset.z;
    }
}

// A lead is the flight time multiplied by the target's velocity, and the flight time divides by
// the missile speed. The cases with no usable speed must fall back to the target itself.
TEST_F(WeaponBehaviourTest, TheLeadIsNeverNaNAndEmptySettingsAreReportedOnce) {
    eng::GameObject* bullet = Template("templates/missiles/Bullet");
    eng::GameObject* stillBullet = Template("templates/missiles/EnemyBullet");
    // The speed is cleared on the enemy's bullet template, because the still target and the 28 m/s
    // case need the ordinary bullet with its speed intact.
    SetField(*stillBullet->GetComponent<ForwardMovingMissile>(), "_speed", 0.0f);
    const Vector3 shooter{0, 1, 0};
    const Vector3 target{0, 1, 14};
    const Vector3 running{3, 0, 0};
    struct Case {
        const char* name;
        std::vector<MissileSettings> settings;
        Vector3 velocity;
        Vector3 expected;
    } cases[] = {
        {"no settings", {}, running, target},
        {"speed 0", {Slot(stillBullet)}, running, target},
        {"still target", {Slot(bullet)}, Vector3::Zero(), target},
        {"hit-scan", {Slot(Template("templates/missiles/HitScan"))}, running, target},
        {"no missile in the slot", {Slot(Template("templates/fx/HitSpark"))}, running, target},
        {"28 m/s over 14 m", {Slot(bullet)}, running, target + running * 0.5f},
    };
    for (const Case& c : cases) {
        WeaponBase& rifle = Equip("templates/weapons/Rifle", *soldier);
        SetField(rifle, "_missileSettings", c.settings);
        // A fresh capture for each case keeps the warning of one case out of the count of the
        // next.
        eng::LogCapture log;
        Vector3 predicted;
        // The prediction is repeated because a warning given on every call would show up here as
        // three instead of one.
        for (int frame = 0; frame < 3; ++frame)
            predicted = rifle.PredictTargetPosition(shooter, target, c.velocity);
        EXPECT_TRUE(Finite(predicted)) << c.name;
        EXPECT_NEAR(Vector3::Distance(predicted, c.expected), 0, 1e-3f) << c.name;
        EXPECT_TRUE(std::isfinite(rifle.CurrentMissileSpeed())) << c.name;
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "has no missile settings"), c.settings.empty() ? 1 : 0)
            << c.name;
        rifle.ReturnToPool();
    }
}

TEST_F(WeaponBehaviourTest, ABrokenSlotIsSkippedWithAnErrorAndTheOthersStillFire) {
    WeaponBase& rifle = Equip("templates/weapons/Rifle", *soldier);
    // The two broken slots, one empty and one whose template is no missile, come before the good
    // one. A loop that gave up at the first fault would launch nothing.
    SetField(rifle, "_missileSettings",
             std::vector<MissileSettings>{MissileSettings{}, Slot(Template("templates/fx/HitSpark")),
                                          Slot(Template("templates/missiles/Bullet"))});
    rifle.SetTargetPosition({0, 1, 10});
    eng::LogCapture log;
    EXPECT_EQ(Shoot(rifle).size(), 1u);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Can't create missile on Rifle!!! "), 2);
}

TEST_F(WeaponBehaviourTest, WithoutAFirePointMissilesLeaveFromTheWeaponItself) {
    WeaponBase& rifle = Equip("templates/weapons/Rifle", *soldier);
    // An empty reference stands for a weapon whose fire point was never set, so the launch has to
    // fall back on the weapon's own transform.
    SetField(rifle, "_firePoint", eng::Ref<eng::Transform>());
    rifle.SetTargetPosition({0, 1, 10});
    const std::vector<MissileBase*> launched = Shoot(rifle);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_NEAR(Vector3::Distance(launched[0]->OriginPos(), rifle.Transform().Position()), 0, 1e-4f);
}

TEST_F(WeaponBehaviourTest, WithoutACarrierNothingIsFiredAndThatIsReportedOnce) {
    for (const char* id :
         {"templates/weapons/Rifle", "templates/weapons/Machete", "templates/weapons/TurretGun"}) {
        WeaponBase& weapon = Equip(id, *soldier);
        weapon.AssignToActor(nullptr);
        weapon.SetFiringRange(5);
        // The target is half a metre ahead with a range of 5 m, within the machete's reach too, so
        // distance or direction cannot be what stops the shot.
        weapon.SetTargetPosition(weapon.FirePosition() + Vector3{0, 0, 0.5f});
        eng::LogCapture log;
        EXPECT_TRUE(Shoot(weapon).empty()) << id;
        // The second attempt is refused like the first but must not add a second error to the log.
        EXPECT_TRUE(Shoot(weapon).empty()) << id;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "without a carrier"), 1) << id;
        EXPECT_EQ(weapon.WeaponState().Value(), WeaponStates::Idle) << id;
    }
}

TEST_F(WeaponBehaviourTest, FiringLastsTheIdleDelayOrUntilStopped) {
    WeaponBase& rifle = Equip("templates/weapons/Rifle", *soldier);  // 0.8 s to idle
    rifle.SetTargetPosition({0, 1, 10});
    Shoot(rifle);
    EXPECT_EQ(rifle.WeaponState().Value(), WeaponStates::Firing);
    // The two steps fall on either side of the 0.8 s delay: at 60 frames a second, 30 frames make
    // 0.5 s and 55 make about 0.92 s.
    Step(30);
    EXPECT_EQ(rifle.WeaponState().Value(), WeaponStates::Firing);
    Step(25);
    EXPECT_EQ(rifle.WeaponState().Value(), WeaponStates::Idle);
    Shoot(rifle);
    // No frame passes between the shot and the stop, so the idle state can only come from
    // StopFiring and not from the delay running out.
    rifle.StopFiring();
    EXPECT_EQ(rifle.WeaponState().Value(), WeaponStates::Idle);
}

TEST_F(WeaponBehaviourTest, AWeaponFallsSilentWhenItsCarrierDiesButNotForAFormerCarrier) {
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& first = AddEnemy(spawner, {3, 0, 0});
    EnemyBase& second = AddEnemy(spawner, {-3, 0, 0});
    WeaponBase& rifle = Equip("templates/weapons/EnemyRifle", first);
    rifle.SetTargetPosition({3, 1, 10});
    Shoot(rifle);
    ASSERT_EQ(rifle.WeaponState().Value(), WeaponStates::Firing);
    first.Kill();
    // Read without stepping a frame, so the weapon must react to the death itself rather than to
    // its idle delay.
    EXPECT_EQ(rifle.WeaponState().Value(), WeaponStates::Idle);

    rifle.AssignToActor(&second);
    Shoot(rifle);
    ASSERT_EQ(rifle.WeaponState().Value(), WeaponStates::Firing);
    // The former carrier is healed and killed again while the rifle fires for the second enemy. A
    // weapon still listening to the first one would fall idle here.
    first.Heal(10);
    first.Kill();
    EXPECT_EQ(rifle.WeaponState().Value(), WeaponStates::Firing) << "the former carrier is not followed";
}

TEST_F(WeaponBehaviourTest, TheTurretFiresAlongItsFirePointWhereverItIsAimed) {
    WeaponBase& turret = Equip("templates/weapons/TurretGun", *soldier);
    // The target lies to the right, away from the line of the barrel. The missile must ignore it,
    // and CanShootAtEnemy must still accept it.
    turret.SetTargetPosition({10, 1, 0});
    const std::vector<MissileBase*> launched = Shoot(turret);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_LT(Vector3::Angle(launched[0]->Transform().Forward(), turret.FireForward()), 1e-2f);
    EXPECT_TRUE(turret.CanShootAtEnemy());
}

TEST_F(WeaponBehaviourTest, AMeleeStrikeLandsOnceAndOnlyWithinReach) {
    FixtureSpawner& spawner = AddSpawner();
    EnemyBase& enemy = AddEnemy(spawner, {0, 0, 1.0f});
    auto& machete = Equip<MeleeWeapon>("templates/weapons/Machete", *soldier);
    machete.SetFiringRange(2);
    machete.SetDamageReceiver(&enemy);
    machete.SetTargetPosition(enemy.GetWorldPos() + enemy.GetAimOffset());
    // The damage is read from the template, so the expected health follows its value when that is
    // tuned.
    const int damage = Template("templates/missiles/MeleeStrike")->GetComponent<MissileBase>()->DamageBase();
    machete.SingleShot();
    // The hit is checked before any frame, since the strike lands within SingleShot. The frames
    // that follow must not take health a second time.
    EXPECT_EQ(enemy.HealthPoints().Value(), 10 - damage) << "one strike, one hit";
    Step(30);
    EXPECT_EQ(enemy.HealthPoints().Value(), 10 - damage);

    // The weapon and the target setter both try a strike: the second try must find it spent.
    auto& twice = dynamic_cast<MeleeMissile&>(
        Launch("templates/missiles/MeleeStrike", *soldier, {0, 1, 0.6f}, Vector3::Forward()));
    twice.SetTarget(&enemy);
    twice.TryToHit();
    // SetTarget has already landed this strike, so TryToHit adds nothing. Two strikes in total
    // leave 10 - 2 * damage, where a repeated hit would leave 10 - 3 * damage.
    EXPECT_EQ(enemy.HealthPoints().Value(), 10 - 2 * damage);

    // A strike whose target's aim point is 1.2 m from both the strike and its owner, reach 1.
    EnemyBase& far = AddEnemy(spawner, {0, -1, 1.2f});
    auto& strike = dynamic_cast<MeleeMissile&>(
        Launch("templates/missiles/MeleeStrike", *soldier, {0, 0, 0}, Vector3::Forward()));
    // The reach must be set before SetTarget, which tries the strike at once. With the aim point
    // 1.2 m away and a reach of 1 m, that try misses.
    SetField(strike, "_distance", 1.0f);
    strike.SetTarget(&far);
    EXPECT_EQ(far.HealthPoints().Value(), 10);
    EXPECT_FALSE(strike.IsIdleInPool()) << "it waits for its lifetime";
    Step(30);
    EXPECT_TRUE(strike.IsIdleInPool());
    EXPECT_EQ(far.HealthPoints().Value(), 10);
}

}  // namespace
}  // namespace game::test
