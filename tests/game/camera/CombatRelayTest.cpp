// The game camera and the game events on the combat manager's death relay, with the armed
// soldier of the combat tests: a relayed enemy death starts the final kill and, with the setting
// on, shakes the view; the aim follower turns to a target in reach and stays on the soldier
// for one too far away.
#include <gtest/gtest.h>

#include "engine/camera/CameraTypes.h"
#include "engine/camera/VirtualCamera.h"
#include "game/actors/Player.h"
#include "game/camera/MoveToPlayerTargetPosition.h"
#include "game/camera/VistacamGameCamera.h"
#include "game/combat/controllers/PlayerWeaponController.h"
#include "game/combat/events/FinalKillGameEventWorker.h"
#include "game/combat/events/GameEventsManager.h"
#include "game/core/GameModel.h"
#include "tests/game/actors/BuildFromJson.h"
#include "tests/game/combat/CombatFixture.h"

namespace game::test {
namespace {

using eng::Vector3;

// Puts the final-kill event and a small camera rig around an armed soldier and one spawner. Deaths
// are not handed to the camera or the events manager by the tests: an enemy of the spawner is
// killed, and both must hear of it through the combat manager.
class CombatRelayTest : public CombatTest {
protected:
    nlohmann::json SoldierDescription() const override { return ArmedSoldierDescription(20, 0.1f); }

    void SetUp() override {
        CombatTest::SetUp();
        eng::RegisterCameraTypes();
        config.FinalKillEventEnabled = true;
        _worker = testing::BuildDetached(
            *assets, {{"name", "FinalKillWorker"},
                      {"components", {{{"type", "FinalKillGameEventWorker"}, {"_duration", 1}}}}});
        // The reference holds only a pointer to the template; _worker keeps the object alive.
        _eventsConfig._eventWorkers.push_back(
            {GameEventTypes::FinalKill, eng::AssetRef<eng::GameObject>("test/FinalKill", _worker.get())});
        auto holder = eng::GameObject::CreateDetached("GameEvents");
        events = holder->AddComponent<GameEventsManager>();
        // Set while the holder is still detached, so the manager already has its workers when it
        // joins the scene.
        eng::test::SetField(*events, "_config",
                            eng::AssetRef<GameEventsManagerConfig>("test", &_eventsConfig));
        engine.ActiveScene().AddRoot(std::move(holder));
        events->OnGameEventStarted()
            .Subscribe([this](const GameEventPtr& e) { started.push_back(e); })
            .AddTo(Subscriptions());

        // The rig carries just the parts under test: the shake camera with its settings and the
        // aim follower. A smooth time of 0 takes the glide out, so the follower's position can be
        // compared with tight limits.
        eng::GameObject* rig = testing::BuildFromJson(
            *assets, {{"name", "GameCamera"},
                      {"components",
                       {{{"type", "VistacamGameCamera"},
                         {"_vistacamShakeVirtualCamera", "ref:Shake#VirtualCamera"},
                         {"camShakeSettings", {{"duration", 0.3}, {"amplitude", 1.5}, {"frequency", 2}}}}}},
                      {"children",
                       {{{"name", "Shake"},
                         {"components",
                          {{{"type", "VirtualCamera"},
                            {"noise", {{"positionX", {{{"frequency", 5}, {"amplitude", 0.2}}}}}}}}}},
                        {{"name", "Aim"},
                         {"components", {{{"type", "MoveToPlayerTargetPosition"}, {"_smoothTime", 0}}}}}}}});
        // A fatal failure in SetUp keeps the test body from running, so the tests may use shake
        // and aim without checking them.
        ASSERT_NE(rig, nullptr);
        shake = rig->Find("Shake")->GetComponent<eng::VirtualCamera>();
        aim = rig->Find("Aim");
        soldier = &SoldierAt({0, 0, 0});
        spawner = &AddSpawner();
        Step();
    }

    GameEventsManager* events = nullptr;
    std::vector<GameEventPtr> started;
    eng::VirtualCamera* shake = nullptr;
    eng::GameObject* aim = nullptr;
    Player* soldier = nullptr;
    FixtureSpawner* spawner = nullptr;

private:
    std::unique_ptr<eng::GameObject> _worker;
    GameEventsManagerConfig _eventsConfig;
};

TEST_F(CombatRelayTest, ARelayedDeathStartsTheFinalKillAndShakesOnlyWithTheSetting) {
    EnterGame();
    EnemyBase& first = AddEnemy(*spawner, {3, 0, 6}, 1);
    first.Kill();
    // No frame is stepped after the kill: the death has to reach the events manager within the
    // call itself.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->GetEventType(), GameEventTypes::FinalKill);
    EXPECT_EQ(started[0]->TargetWorldPos(), (Vector3{3, 0, 6}));
    // Shows that the configured worker was really made from its template and is running, not just
    // that an event was announced.
    EXPECT_NE(dynamic_cast<FinalKillGameEventWorker*>(events->CurrentWorker()), nullptr);
    EXPECT_EQ(shake->AmplitudeGain(), 0) << "camera shake is off by default";

    GameModel::Instance()->SetBoolParam(GameParams::CameraShakeEnabled, true);
    EnemyBase& second = AddEnemy(*spawner, {-2, 0, 5}, 1);
    // The first final kill lasts 1 s and no time has passed, so this death falls into a running
    // event and still starts one of its own.
    second.Kill();
    EXPECT_EQ(started.size(), 2u);
    // 1.5 is the amplitude from the rig's camShakeSettings; the death itself carries no strength.
    EXPECT_EQ(shake->AmplitudeGain(), 1.5f);
}

TEST_F(CombatRelayTest, TheAimFollowerTurnsToATargetInReachAndStaysOnTheSoldierForAFarOne) {
    EnterGame();
    manager->SetTimeScale(1);
    EnemyBase& far = AddEnemy(*spawner, {0, 0, 12}, 10);
    Step(30);
    // Checked first so that the next line means something: the weapon does have a target at 12 m,
    // so the follower stays because of its own reach and not for want of a target.
    ASSERT_TRUE(soldier->WeaponController()->HasTarget());
    EXPECT_LT(Vector3::Distance(aim->Transform().Position(), soldier->Transform().Position()), 0.01f)
        << "12 m away is out of the view's reach";

    // The far enemy is switched off and also taken out of the spawner's list, which leaves the one
    // at 5 m as the only enemy to aim at.
    far.GameObject().SetActive(false);
    spawner->enemies.Remove(&far);
    AddEnemy(*spawner, {0, 0, 5}, 10);
    Step(30);
    ASSERT_TRUE(soldier->WeaponController()->HasTarget());
    const Vector3 predicted = soldier->WeaponController()->SmoothPredictPosition();
    EXPECT_LT(Vector3::Distance(aim->Transform().Position(), predicted), 0.05f);
    // The check above compares with the weapon's own prediction and would also pass if both sat on
    // the soldier. An enemy at z = 5 must bring the point past 4.
    EXPECT_GT(aim->Transform().Position().z, 4);

    manager->SetGameState(GameStates::StageEnd);  // outside its smoothing states: back on the soldier
    Step(1);
    EXPECT_LT(Vector3::Distance(aim->Transform().Position(), soldier->Transform().Position()), 0.01f);
}

}  // namespace
}  // namespace game::test
