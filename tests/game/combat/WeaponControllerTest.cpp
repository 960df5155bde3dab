// The weapon controllers frame by frame: the soldier with his rifle against
// real enemies (some armed with the enemy rifle), the session's states played
// directly, and shots fired by calling SingleShot as the shooting animation's
// fire events will.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Trace.h"
#include "engine/math/Quaternion.h"
#include "game/actors/Player.h"
#include "game/combat/controllers/PlayerWeaponController.h"
#include "game/combat/controllers/SingleTargetWeaponController.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/core/GameModel.h"
#include "tests/game/actors/BuildFromJson.h"

namespace game::test {
namespace {

using eng::Vector3;

constexpr float kDt = 1.0f / 60.0f;

// The fixture gives every test one soldier at the origin with one rifle, and an empty spawner to
// put enemies in. SetUp does not call EnterGame; the tests do that themselves, most of them after
// placing their enemies.
class ControllerTest : public CombatTest {
protected:
    // SetUp depends on this description carrying exactly one weapon: it asserts a count of 1 and
    // takes Weapons()[0] as the rifle.
    nlohmann::json SoldierDescription() const override { return ArmedSoldierDescription(10, 0.5f); }

    // The base SetUp has to run first, since the manager used on the next line comes from it. With
    // a time scale of 1 a frame is a sixtieth of a second of game time, so Step(15) below means
    // 0.25 s.
    void SetUp() override {
        CombatTest::SetUp();
        manager->SetTimeScale(1);
        soldier = &SoldierAt({0, 0, 0});
        controller = soldier->GameObject().GetComponent<PlayerWeaponController>();
        ASSERT_NE(controller, nullptr);
        Step();  // the controller takes up the rifle it carries
        // Asserted before the list is indexed, so a soldier who failed to take up his rifle stops
        // the test here and not at a bad access on the next line.
        ASSERT_EQ(controller->Weapons().Count(), 1);
        rifle = controller->Weapons()[0].Get();
        spawner = &AddSpawner();
    }

    /// An enemy holding the enemy rifle, with its own single-target controller.
    EnemyBase& ArmedEnemy(const Vector3& pos) {
        nlohmann::json description = EnemyDescription(10, 1);
        // The controller is appended to the components the plain enemy already has. Its range of
        // 12 has to exceed the 9 m at which the tests below place this enemy from the soldier.
        description["components"].push_back({{"type", "SingleTargetWeaponController"},
                                             {"_firingRange", 12},
                                             {"_checkFreq", 0.5},
                                             {"_aimingTime", 0.3},
                                             {"_distIgnoreShootAngle", 30}});
        // The outer braces make an array holding one child; the inner ones, being pairs that start
        // with a string, become a JSON object. Dropping a level would change the shape of the
        // description.
        description["children"] = {
            {{"template", "asset:templates/weapons/EnemyRifle"}, {"position", {0.2, 1.2, 0.3}}}};
        eng::GameObject* object = testing::BuildFromJson(*assets, description);
        object->Transform().SetPosition(pos);
        // Turns the enemy to face the soldier, so a test that moves the soldier must do so before
        // calling this. With the soldier at z -20 and the enemy at z -11 the direction is (0, 0,
        // -9).
        object->Transform().SetRotation(eng::Quaternion::LookRotation(soldier->GetWorldPos() - pos));
        auto* enemy = object->GetComponent<EnemyBase>();
        // The enemy is built directly from JSON, so it is entered in the spawner's list by hand.
        spawner->enemies.Add(enemy);
        return *enemy;
    }

    /// The attacking states published from now on.
    std::vector<AttackingStates>& Record(const WeaponController& c) {
        c.AttackingState()
            .SubscribeChanges([this](const AttackingStates& s) { published.push_back(s); })
            .AddTo(Subscriptions());
        return published;
    }

    Player* soldier = nullptr;
    PlayerWeaponController* controller = nullptr;
    WeaponBase* rifle = nullptr;
    FixtureSpawner* spawner = nullptr;
    std::vector<AttackingStates> published;
};

using S = AttackingStates;

TEST_F(ControllerTest, WhileATargetCanBeShotEveryFrameShootsThenAims) {
    EnemyBase& enemy = AddEnemy(*spawner, {0, 0, 6});
    EnterGame();
    Step();
    EXPECT_FALSE(controller->HasTarget()) << "the search runs on its period, not at once";
    // Runs the target search now, so the test need not wait for its period.
    controller->Check();
    EXPECT_EQ(controller->Target(), &enemy);
    Record(*controller);
    Step(3);
    // Three frames give six entries because each frame passes through both states. Reading the
    // value between frames would show only Aiming, which is why the changes are recorded.
    EXPECT_EQ(published, (std::vector<S>{S::Shoot, S::Aiming, S::Shoot, S::Aiming, S::Shoot, S::Aiming}));
    EXPECT_EQ(controller->AttackingState().Value(), S::Aiming);
    // The rifle is handed the point to shoot at, the enemy's chest, once the aim has settled.
    Step(5);
    EXPECT_NEAR(rifle->TargetPosition().z, 6, 0.05f);
    EXPECT_NEAR(rifle->TargetPosition().y, enemy.GetAimOffset().y, 0.05f);
    EXPECT_TRUE(controller->InShotAngle());
}

// Cover matters between the soldier and his target, not beyond it: an enemy with his back to a wall
// inside the rifle's range is shot, one behind a wall is not.
class CoverTest : public ControllerTest {
protected:
    // Gives true only when the enemy is the target and the state is Shoot; a false does not tell
    // which of the two failed. The enemy stands at z 6, so a wall at 7.5 is behind him and one at
    // 3 is in between.
    bool ShootsWithWallAt(float wallZ) {
        AddWall({0, 1, wallZ}, {4, 2, 0.5f});
        EnemyBase& enemy = AddEnemy(*spawner, {0, 0, 6});
        EnterGame();
        Step();
        controller->Check();
        // Update is called alone because a whole Step ends the frame with the state at Aiming, and
        // the Shoot looked for on the next line would already be gone.
        controller->Update();
        return controller->Target() == &enemy && controller->AttackingState().Value() == S::Shoot;
    }
};

TEST_F(CoverTest, AWallBehindTheTargetInsideTheRangeDoesNotStopTheShot) {
    EXPECT_TRUE(ShootsWithWallAt(7.5f));
}

TEST_F(CoverTest, AWallBetweenThemDoes) {
    EXPECT_FALSE(ShootsWithWallAt(3.0f));
}

TEST_F(ControllerTest, AfterTheTargetDiesTheSoldierAimsForTheAimingTimeThenIdles) {
    EnemyBase& enemy = AddEnemy(*spawner, {0, 0, 6});
    EnterGame();
    controller->Check();
    // Brings the controller to Aiming with a held target, the state from which the countdown after
    // the death is measured.
    Step(2);
    enemy.Kill();
    // Recording starts after the kill, so the Shoot and Aiming changes of the fight stay out of
    // the list.
    Record(*controller);
    Step(15);  // 0.25 s
    EXPECT_EQ(controller->AttackingState().Value(), S::Aiming);
    EXPECT_TRUE(published.empty());
    // 15 + 4 frames are about 0.317 s, just over the aiming time, while the 0.25 s before were
    // still under it.
    Step(4);  // past 0.3 s
    EXPECT_EQ(controller->AttackingState().Value(), S::Idle);
    EXPECT_EQ(published, (std::vector<S>{S::Idle}));
    // A fresh search must not pick the dead enemy again.
    controller->Check();
    EXPECT_FALSE(controller->HasTarget());
}

TEST_F(ControllerTest, WalkingWithoutRunAndFireGivesIdleInThatFrame) {
    // The returned reference is not kept: the target is compared with the fixture's soldier below,
    // so this has to move that same soldier. It comes before ArmedEnemy, which faces the enemy
    // toward him.
    SoldierAt({0, 0, -20});
    EnemyBase& enemy = ArmedEnemy({0, 0, -11});
    auto* enemyController = enemy.GameObject().GetComponent<SingleTargetWeaponController>();
    EnterGame();
    Step();
    enemyController->Check();
    ASSERT_EQ(enemyController->Target(), soldier);
    Step();
    EXPECT_EQ(enemyController->AttackingState().Value(), S::Aiming);

    Record(*enemyController);
    // The moving state is set directly and stays set to the end of the test, so the second half
    // shows an enemy that shoots while still walking.
    enemy.SetMovingState(MovingStates::Moving);
    Step();
    EXPECT_EQ(enemyController->AttackingState().Value(), S::Idle);
    EXPECT_EQ(published, (std::vector<S>{S::Idle})) << "never Shoot while walking";

    enemyController->CanAttackWhileMoves = true;
    Step();
    EXPECT_EQ(enemyController->AttackingState().Value(), S::Aiming);
    // The list still holds the Idle from the walking frame; the frame after the flag is set adds
    // Shoot and Aiming.
    EXPECT_EQ(published, (std::vector<S>{S::Idle, S::Shoot, S::Aiming}));
}

TEST_F(ControllerTest, DrawKeepsAnEnemysTargetAndDropsThePlayers) {
    SoldierAt({0, 0, -20});
    EnemyBase& enemy = ArmedEnemy({0, 0, -11});
    // This enemy is 6 m from the soldier and gives him a target. He also stands on the line
    // between the armed enemy and the soldier, and must not count as cover.
    AddEnemy(*spawner, {0, 0, -14});
    auto* enemyController = enemy.GameObject().GetComponent<SingleTargetWeaponController>();
    EnterGame();
    Step();
    controller->Check();
    enemyController->Check();
    Step();
    ASSERT_TRUE(controller->HasTarget());
    manager->SetGameState(GameStates::Draw);
    Step(2);
    EXPECT_FALSE(controller->HasTarget());
    EXPECT_EQ(controller->Target(), nullptr);
    EXPECT_EQ(controller->AttackingState().Value(), S::Idle);
    EXPECT_EQ(enemyController->Target(), soldier);
    EXPECT_EQ(enemyController->AttackingState().Value(), S::Aiming);
    // A second search tells a target chosen anew from one merely left over from before the state
    // changed.
    enemyController->Check();
    EXPECT_EQ(enemyController->Target(), soldier) << "enemies keep choosing while the player draws";
}

TEST_F(ControllerTest, TheSoldierTurnsTowardHisTargetWhileHeHoldsIt) {
    AddEnemy(*spawner, {6, 0, 0});
    EnterGame();
    controller->Check();
    // One second is given for a quarter turn to the right. The body may still be up to 3 degrees
    // off, while the aim direction must be within 1.
    Step(60);
    const Vector3 facing = soldier->Transform().Forward();
    EXPECT_LT(Vector3::Angle(facing, Vector3::Right()), 3.0f);
    EXPECT_NEAR(Vector3::Angle(controller->AimDirection(), Vector3::Right()), 0, 1.0f);
    // The aim marker lies on the target.
    ASSERT_NE(controller->AimMarker(), nullptr);
    EXPECT_TRUE(controller->AimIsVisible());
    EXPECT_LT(Vector3::Distance(controller->AimMarker()->Transform().Position(), {6, 0, 0}), 0.2f);
}

TEST_F(ControllerTest, RunAndFireFollowsTheStoredSetting) {
    // No frame is stepped between setting and reading, so the controller has to react to the
    // change itself; polling the setting in its update would fail here.
    GameModel::Instance()->SetBoolParam(GameParams::RunAndFireEnabled, true);
    EXPECT_TRUE(controller->CanAttackWhileMoves);
    GameModel::Instance()->SetBoolParam(GameParams::RunAndFireEnabled, false);
    EXPECT_FALSE(controller->CanAttackWhileMoves);
    GameModel::Instance()->SetBoolParam(GameParams::RunAndFireMeleeEnabled, true);
    EXPECT_TRUE(controller->CanMeleeWhileMoves);
}

// The shooting animation will call SingleShot; here the test does, at the rifle's rate.
TEST_F(ControllerTest, ShotsFiredAtTheHeldTargetKillItAndTheTraceRecordsHitsAndTheDeath) {
    const std::filesystem::path tracePath = std::filesystem::temp_directory_path() / "pathstrike_shots.jsonl";
    // The trace is opened before the fight so that no hit is missed, and closed before the file is
    // read so that all events are written out.
    ASSERT_TRUE(eng::Trace::Open(tracePath));
    EnemyBase& enemy = AddEnemy(*spawner, {0, 0, 6}, 2);
    EnterGame();
    controller->Check();
    Step(2);
    // The limit of 40 shots ends the loop if nothing hits. Each pass waits 15 frames, a quarter of
    // a second, for the bullet to arrive before the next shot.
    for (int shot = 0; shot < 40 && !enemy.IsDead(); ++shot) {
        if (controller->AttackingState().Value() == S::Aiming) rifle->SingleShot();
        Step(15);
    }
    eng::Trace::Close();
    EXPECT_TRUE(enemy.IsDead());
    std::ifstream in(tracePath);
    int hits = 0, deaths = 0;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // The event kind is tested first on purpose: reading a missing key from a const JSON
        // object is undefined, and the shooter is looked up only on hit events.
        if (event["event"] == "hit" && event["shooter"] == "Soldier") ++hits;
        if (event["event"] == "death") {
            ++deaths;
            EXPECT_EQ(event["name"], "Grunt");
            EXPECT_EQ(event["fraction"], "Dark");
        }
    }
    EXPECT_GE(hits, 1);
    EXPECT_EQ(deaths, 1);
    std::filesystem::remove(tracePath);
}

// ---- The weapon list ------------------------------------------------------------------------------

TEST_F(ControllerTest, AWeaponAddedTwiceIsHeldOnceAndARemovedOneIsNoLongerFollowed) {
    // Others may follow the rifle's state too, so the checks compare with this count and not with
    // a fixed number.
    const int followers = rifle->WeaponState().SubscriberCount();
    controller->AddWeapon(rifle);
    EXPECT_EQ(controller->Weapons().Count(), 1);
    EXPECT_EQ(rifle->WeaponState().SubscriberCount(), followers);
    controller->RemoveWeapon(rifle);
    EXPECT_EQ(controller->Weapons().Count(), 0);
    EXPECT_FALSE(controller->HasWeapon().Value());
    // Exactly one follower fewer: the controller drops its own subscription and leaves the others.
    EXPECT_EQ(rifle->WeaponState().SubscriberCount(), followers - 1);
    EXPECT_FALSE(controller->SearchRunning()) << "nothing to fire, nothing to search for";
    controller->AddWeapon(rifle);
    EXPECT_EQ(rifle->WeaponState().SubscriberCount(), followers);
    EXPECT_TRUE(controller->SearchRunning());
}

TEST_F(ControllerTest, AWeaponPutBackInItsPoolLeavesTheList) {
    auto* pistol = pool->CreateObject<WeaponBase>(assets->GetTemplate("templates/weapons/Pistol"),
                                                  &soldier->Transform());
    ASSERT_NE(pistol, nullptr);
    controller->AddWeapon(pistol);
    EXPECT_EQ(controller->Weapons().Count(), 2);
    // Adding the weapon also hands it its carrier and the controller's firing range.
    EXPECT_EQ(pistol->Carrier(), soldier);
    EXPECT_EQ(pistol->FiringRange(), controller->FiringRange());
    // RemoveWeapon is not called; the return to the pool alone has to take the pistol off the list
    // and leave the rifle in place.
    pistol->ReturnToPool();
    EXPECT_EQ(controller->Weapons().Count(), 1);
    EXPECT_EQ(controller->Weapons()[0].Get(), rifle);
}

// ---- Pool reuse -----------------------------------------------------------------------------------

TEST_F(ControllerTest, APooledSoldierSearchesOnlyInPlayAndComesBackWithAFreshController) {
    AddEnemy(*spawner, {0, 0, 6});
    EnterGame();
    controller->Check();
    Step(3);
    ASSERT_EQ(controller->AttackingState().Value(), S::Aiming);
    // Asserted as non-zero so that the check for zero after the reuse proves a reset.
    ASSERT_NE(controller->SmoothPredictPosition(), Vector3::Zero());
    EXPECT_TRUE(controller->SearchRunning());

    controller->SetEnabled(false);
    EXPECT_FALSE(controller->SearchRunning());
    controller->SetEnabled(true);
    EXPECT_TRUE(controller->SearchRunning());

    manager->ReturnPlayerToPool();
    EXPECT_FALSE(controller->SearchRunning()) << "a parked soldier casts no rays";
    // A second in the pool gives anything left running the time to show itself in the checks
    // below.
    Step(60);

    manager->CreatePlayer();
    eng::Ref<Player> again = manager->CurrentPlayer().Value();
    // The checks below read the old controller pointer, so they mean something only if the same
    // soldier came back.
    ASSERT_EQ(again.Get(), soldier) << "the pool hands the same soldier back";
    EXPECT_TRUE(controller->SearchRunning());
    EXPECT_EQ(controller->AttackingState().Value(), S::Idle);
    EXPECT_FALSE(controller->HasTarget());
    EXPECT_EQ(controller->Target(), nullptr);
    EXPECT_EQ(controller->SmoothPredictPosition(), Vector3::Zero());
    EXPECT_EQ(controller->TimeSinceLastTarget(), 0.0f);
    EXPECT_FALSE(controller->AimIsVisible());
    // The rifle is held once, neither lost nor added a second time by the new life.
    EXPECT_EQ(controller->Weapons().Count(), 1);
}

}  // namespace
}  // namespace game::test
