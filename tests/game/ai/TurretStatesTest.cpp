// Turrets fire on their own cadence: the period of the first weapon, every
// weapon at once, nothing without weapons, a blocked barrel that keeps turning
// and counting but does not set Shoot, and a frame of zero length that moves
// nothing. The boss cannon cycles its phases and idles without any.
#include <gtest/gtest.h>

#include <cmath>

#include "AiFixture.h"
#include "engine/core/Transform.h"
#include "game/actors/Player.h"
#include "game/ai/states/AIBossCannonState.h"
#include "game/ai/states/AITurretNoTarget.h"
#include "game/ai/states/AITurretPlayerTarget.h"
#include "game/combat/controllers/ManualWeaponController.h"

namespace game::test {
namespace {

// One child weapon from the gun template, x to the side and 1.2 up. The period goes into
// _fireRate, which these tests read as seconds between shots, so a larger value fires more slowly:
// 0.5 gives about six shots in 3 s.
nlohmann::json Gun(float x, float period) {
    return {{"template", "asset:templates/weapons/TurretGun"},
            {"position", {x, 1.2, 0}},
            {"overrides", {{"TurretWeapon", {{"_fireRate", period}}}}}};
}

class TurretTest : public AiTest {
protected:
    // Rents a turret at the origin with its weapon controller and one AI state, then enters the
    // game. The default state aims at the player; a test that passes its own state replaces it
    // whole, so none of the default's fields carry over.
    EnemyBase& Turret(const std::string& name, nlohmann::json guns,
                      nlohmann::json state = {{"type", "AITurretPlayerTarget"},
                                              {"_distToTarget", 10},
                                              {"_rotationSpeed", 180},
                                              {"_raycastCollision", {"Obstacle"}}}) {
        nlohmann::json components = {{{"type", "ManualWeaponController"}, {"_firingRange", 12}}, state};
        EnemyBase& turret = Rent(Template(EnemyWith(name, components, guns, 1000)), {0, 0, 0});
        EnterGame();
        return turret;
    }
    // Runs the game for that many seconds and returns the hits the soldier took in that time
    // alone. The soldier must already stand in the scene, because the stream is taken from the
    // current player.
    int HitsOnSoldier(float seconds, float dt = 1.0f / 60.0f) {
        int hits = 0;
        eng::Subscription s = manager->CurrentPlayer().Value()->OnHitAsObservable().Subscribe(
            [&](const eng::Vector3&) { ++hits; });
        // Rounded, not cut: 3 s over 1/60 s should be 180 frames, and a float quotient just under
        // that would lose one.
        Step(static_cast<int>(std::lround(seconds / dt)), dt);
        return hits;
    }
};

// The second case gives its other gun a period of 9 s and still expects two hits a volley. If each
// gun kept its own time, that one would add at most one hit in the 3 s window, and the sum would
// fall short of the 10 allowed.
TEST_F(TurretTest, FiresEveryPeriodOfItsFirstWeaponWithAllWeaponsTogether) {
    struct Case {
        nlohmann::json guns;
        int perShot;
    } cases[] = {{nlohmann::json::array({Gun(0, 0.5f)}), 1},
                 {nlohmann::json::array({Gun(-0.2f, 0.5f), Gun(0.2f, 9.0f)}), 2}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        EnemyBase& turret = Turret("Turret" + std::to_string(n++), c.guns);
        SoldierAt({0, 0, 6}, {0, 0, -1});
        Step(30);  // turned to him and fired the first volley
        const int hits = HitsOnSoldier(3.0f);
        // 3 s at a period of 0.5 s hold six volleys. The window may open anywhere within a period,
        // so one volley more or less is accepted: 5 to 7 hits for one gun, 10 to 14 for two.
        EXPECT_NEAR(hits, 6 * c.perShot, c.perShot);
        // The first turret has to go before the next case, or its shots would be counted among the
        // second one's hits.
        turret.ReturnToPool();
    }
}

TEST_F(TurretTest, WithoutWeaponsItDoesNotShoot) {
    EnemyBase& turret = Turret("Bare", nlohmann::json::array());
    SoldierAt({0, 0, 6}, {0, 0, -1});
    EXPECT_EQ(HitsOnSoldier(3.0f), 0);
    // The controller is there and its weapon list is empty, so the missing hits come from having
    // no weapons, not from a missing component.
    EXPECT_TRUE(turret.GameObject().GetComponent<ManualWeaponController>()->Weapons().Empty());
}

TEST_F(TurretTest, ABlockedBarrelKeepsTurningAndCountingButDoesNotShoot) {
    EnemyBase& turret = Turret("Walled", nlohmann::json::array({Gun(0, 0.5f)}));
    // A beam at barrel height: the sight line from low down passes under it, the barrel's does not.
    AddWall({1, 1.6f, 2}, {6, 0.8f, 0.5f});
    // The straight line from the turret to (3, 0, 6) crosses z = 2 at x = 1, which is the middle
    // of the beam. The turn needed is atan(3/6), about 27 degrees, and the 60 frames that follow
    // leave time for it.
    SoldierAt({3, 0, 6}, {0, 0, -1});
    Step(60);
    auto* state = turret.GameObject().GetComponent<AITurretPlayerTarget>();
    EXPECT_TRUE(state->IsActive());
    EXPECT_EQ(state->CurrentSubState(), AITurretBase::SubState::Rotate);
    EXPECT_EQ(turret.GameObject().GetComponent<ManualWeaponController>()->AttackingState().Value(),
              AttackingStates::Idle);
    const eng::Vector3 toSoldier = eng::Vector3(3, 0, 6).Normalized();
    eng::Vector3 facing = turret.Transform().Forward();
    // Only the heading counts: any tilt of the barrel towards the soldier would add to the angle.
    facing.y = 0;
    EXPECT_LT(eng::Vector3::Angle(facing, toSoldier), 5.0f);
    // Ten frames are about 0.17 s, a third of the 0.5 s period. The countdown may start over in
    // that time but cannot come back to the same value, so the test asks for a difference and not
    // for a smaller number.
    const float before = state->TimeToNextShot();
    Step(10);
    EXPECT_NE(state->TimeToNextShot(), before);  // the cadence runs on
    EXPECT_EQ(HitsOnSoldier(2.0f), 0);           // into the wall
}

TEST_F(TurretTest, AFrameOfZeroLengthMovesAndFiresNothing) {
    EnemyBase& turret = Turret("Frozen", nlohmann::json::array({Gun(0, 0.5f)}));
    SoldierAt({4, 0, 4}, {0, 0, -1});
    // The soldier stands at 45 degrees and two frames are too few to face him, so the turret is
    // caught in mid-turn. Code that turned by a fixed step per frame would show up in the 120
    // empty frames below.
    Step(2);
    const eng::Quaternion before = turret.Transform().Rotation();
    const int hits = HitsOnSoldier(0, 0);
    Step(120, 0.0f);
    const eng::Quaternion after = turret.Transform().Rotation();
    // A division by the frame length would leave NaN or infinity in the rotation; this check tells
    // that apart from a plain unwanted turn.
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z) &&
                std::isfinite(after.w));
    EXPECT_NEAR(eng::Quaternion::Angle(before, after), 0.0f, 0.01f);
    EXPECT_EQ(hits, 0);
}

TEST_F(TurretTest, ASpinningTurretTurnsAboutItsUpAxisWhileItsTargetLives) {
    EnemyBase& turret = Turret("Spinner", nlohmann::json::array({Gun(0, 0.5f)}),
                               {{"type", "AITurretNoTarget"},
                                {"_turretType", "RotatingAround"},
                                {"_ignoreDistToTarget", true},
                                {"_rotationSpeed", 90}});
    SoldierAt({0, 0, 11}, {0, 0, -1});
    // At 90 degrees a second, 61 frames turn it by at most 91.5 degrees, inside the tolerance of 3
    // whether or not the first frame already turns. It then faces +x while the soldier stands on
    // +z, so Shoot below does not depend on facing him.
    Step(61);
    const float yaw = turret.Transform().EulerAngles().y;
    EXPECT_NEAR(yaw, 90.0f, 3.0f);
    EXPECT_EQ(turret.GameObject().GetComponent<ManualWeaponController>()->AttackingState().Value(),
              AttackingStates::Shoot);
}

class BossCannonTest : public AiTest {};

TEST_F(BossCannonTest, CyclesAimingFiringAndIdleAndTurnsOnlyWhileAiming) {
    // The phases add up to a cycle of 6 s: aiming until 2, firing until 3, idle until 6. The
    // samples at 6.5 and 8.5 lie 0.5 and 2.5 into the second round and must match the first. All
    // samples keep away from the phase borders, where one frame could decide the answer.
    nlohmann::json phases = {{{"SubState", "Aiming"}, {"Duration", 2}},
                             {{"SubState", "Firing"}, {"Duration", 1}},
                             {{"SubState", "Idle"}, {"Duration", 3}}};
    EnemyBase& boss =
        Rent(Template(EnemyWith("Boss", {{{"type", "ManualWeaponController"}},
                                         {{"type", "AIBossCannonState"}, {"_subStates", phases}}})),
             {0, 0, 0});
    EnterGame();
    SoldierAt({6, 0, 0}, {0, 0, -1});
    auto* state = boss.GameObject().GetComponent<AIBossCannonState>();
    auto* controller = boss.GameObject().GetComponent<ManualWeaponController>();
    using S = AIBossCannonState::SubStates;
    struct Sample {
        float at;
        S phase;
        AttackingStates attacking;
    } samples[] = {{1.0f, S::Aiming, AttackingStates::Idle}, {2.5f, S::Firing, AttackingStates::Shoot},
                   {4.0f, S::Idle, AttackingStates::Idle},   {5.5f, S::Idle, AttackingStates::Idle},
                   {6.5f, S::Aiming, AttackingStates::Idle}, {8.5f, S::Firing, AttackingStates::Shoot}};
    float t = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // Sample times count from the start, so only the difference to the last one is stepped:
        // from 1.0 to 2.5 that is 90 frames.
        Step(static_cast<int>(std::lround((s.at - t) * 60)));
        t = s.at;
        EXPECT_EQ(state->CurrentPhase(), s.phase);
        EXPECT_EQ(controller->AttackingState().Value(), s.attacking);
        if (s.at == 2.5f)
            EXPECT_LT(eng::Vector3::Angle(boss.Transform().Forward(), eng::Vector3::Right()), 2.0f);
        if (s.at == 4.0f) {
            SoldierAt({0, 0, -6}, {0, 0, 1});  // moves while the boss rests: it does not follow
            Step(60);
            // The extra 60 frames belong to the same clock. With t at 5 the next sample steps 0.5
            // s to reach 5.5; without this line every later sample would come a second late.
            t += 1;
            EXPECT_LT(eng::Vector3::Angle(boss.Transform().Forward(), eng::Vector3::Right()), 2.0f);
        }
    }
}

// The description leaves _subStates out altogether. The state must still become active and report
// Idle, without reading a first phase that does not exist.
TEST_F(BossCannonTest, WithoutPhasesItStaysIdle) {
    EnemyBase& boss = Rent(
        Template(EnemyWith("Mute", {{{"type", "ManualWeaponController"}}, {{"type", "AIBossCannonState"}}})),
        {0, 0, 0});
    EnterGame();
    SoldierAt({6, 0, 0}, {0, 0, -1});
    Step(120);
    auto* state = boss.GameObject().GetComponent<AIBossCannonState>();
    EXPECT_TRUE(state->IsActive());
    EXPECT_EQ(state->CurrentPhase(), AIBossCannonState::SubStates::Idle);
    EXPECT_EQ(boss.GameObject().GetComponent<ManualWeaponController>()->AttackingState().Value(),
              AttackingStates::Idle);
}

}  // namespace
}  // namespace game::test
