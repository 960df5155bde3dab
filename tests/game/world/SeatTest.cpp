// Seats over the shipped session and turret seat: mounting through the
// session, every way out going through LeaveSeat, the turret's firing timer,
// and a seat's many lives in the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "SessionFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Player.h"
#include "game/combat/missiles/MissileBase.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/input/InputManager.h"
#include "game/world/FinishPoint.h"
#include "game/world/seats/TurretSeat.h"
#include "tests/support/SetField.h"

namespace game::test {
namespace {

constexpr int kSeated = 1;
constexpr int kAfterSeat = 0;
constexpr int kNeverSeated = 2;

class SeatTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        BuildScene();
        player = manager->CurrentPlayer().Value().Get();
        ASSERT_NE(player, nullptr);
        // On the ground, as in play, not on the deck of the menu's drop ship.
        manager->MovePlayerToChunkStartPos();
    }
    TurretSeat* RentSeat(const eng::Vector3& pos) {
        eng::GameObject* seatTemplate = assets->GetTemplate("templates/world/props/TurretSeat");
        EXPECT_NE(seatTemplate, nullptr);
        auto* seat = pool->CreateObject<TurretSeat>(seatTemplate, nullptr);
        EXPECT_NE(seat, nullptr);
        if (seat) seat->Transform().SetPosition(pos);
        return seat;
    }
    /// The soldier walks into the seat's trigger as he would along a path.
    void WalkInto(TurretSeat& seat) {
        player->MoveToPosition(seat.Transform().Position());
        Step(3);
    }
    int CameraType() const { return GameModel::Instance()->GetIntParam(GameParams::GameCameraType).Value(); }
    /// Scaled times at which a missile of this weapon's carrier came into play during the frames.
    std::vector<double> ShotTimes(int frames) {
        std::vector<double> times;
        auto inFlight = [this] {
            std::set<const MissileBase*> flying;
            for (const MissileBase* missile : engine.ActiveScene().FindObjectsOfType<MissileBase>()) {
                if (!missile->IsIdleInPool()) flying.insert(missile);
            }
            return flying;
        };
        std::set<const MissileBase*> before = inFlight();  // launched earlier: not counted
        for (int i = 0; i < frames; ++i) {
            Step(1);
            const std::set<const MissileBase*> now = inFlight();
            for (const MissileBase* missile : now) {
                if (!before.count(missile)) times.push_back(eng::Time::TimeSinceStart());
            }
            before = now;
        }
        return times;
    }

    Player* player = nullptr;
};

TEST_F(SeatTest, WalkingInSeatsTheSoldierAndAFreeSeatIsRefusedWhileAnotherIsHeld) {
    manager->SetGameState(GameStates::Game);
    TurretSeat* first = RentSeat({2, 0, -4});
    TurretSeat* second = RentSeat({-2, 0, -4});
    WalkInto(*first);
    ASSERT_EQ(manager->CurrentSeat().Value().Get(), first);
    EXPECT_TRUE(first->IsActive().Value());
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Seat);
    EXPECT_EQ(player->Transform().Parent(), &first->ActorMountPoint());
    EXPECT_EQ(player->Transform().Position(), first->ActorMountPoint().Position());
    EXPECT_EQ(CameraType(), kSeated);

    // Held by the first seat: the second one does not mount, and does not take the soldier.
    second->Mount(*player);
    EXPECT_FALSE(second->IsActive().Value());
    EXPECT_EQ(manager->CurrentSeat().Value().Get(), first);
    EXPECT_EQ(player->Transform().Parent(), &first->ActorMountPoint());
}

TEST_F(SeatTest, ATurretAtFireRateFourFiresEveryQuarterSecondWhileOccupiedAndStopsWhenLeft) {
    manager->SetGameState(GameStates::Game);
    TurretSeat* seat = RentSeat({2, 0, -4});
    eng::test::SetField(*seat->Weapon(), "_fireRate", 4.0f);
    WalkInto(*seat);
    ASSERT_TRUE(seat->IsFiring());
    EXPECT_EQ(seat->Weapon()->Carrier(), player);
    const std::vector<double> times = ShotTimes(120);  // 2 s of game time
    ASSERT_EQ(times.size(), 8u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.25, 1.0 / 60 + 1e-6) << i;

    manager->LeaveSeat();
    EXPECT_FALSE(seat->IsFiring());
    EXPECT_TRUE(ShotTimes(60).empty());
}

TEST_F(SeatTest, AFireRateOfZeroOrLessNeverFires) {
    manager->SetGameState(GameStates::Game);
    for (float rate : {0.0f, -2.0f}) {
        TurretSeat* seat = RentSeat({2, 0, -4});
        eng::test::SetField(*seat->Weapon(), "_fireRate", rate);
        WalkInto(*seat);
        ASSERT_TRUE(seat->IsActive().Value()) << rate;
        EXPECT_FALSE(seat->IsFiring()) << rate;
        EXPECT_TRUE(ShotTimes(60).empty()) << rate;
        manager->LeaveSeat();
        seat->ReturnToPool();
    }
}

TEST_F(SeatTest, ATriggerExitStandsTheSoldierUpThroughTheSession) {
    manager->SetGameState(GameStates::Game);
    TurretSeat* seat = RentSeat({2, 0, -4});
    WalkInto(*seat);
    ASSERT_EQ(manager->CurrentSeat().Value().Get(), seat);
    // The trigger goes away under him: the physics sends the exit.
    seat->GameObject().GetComponent<eng::Collider>()->SetEnabled(false);
    Step(2);
    EXPECT_FALSE(seat->IsActive().Value());
    EXPECT_EQ(manager->CurrentSeat().Value().Get(), nullptr);
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Idle);
    EXPECT_EQ(player->Transform().Parent(), &manager->Transform());
    EXPECT_EQ(CameraType(), kAfterSeat);
    EXPECT_FALSE(seat->IsFiring());
}

TEST_F(SeatTest, MetGoalsStandTheSoldierUp) {
    manager->SetGameState(GameStates::Game);
    TurretSeat* seat = RentSeat({2, 0, -4});
    WalkInto(*seat);
    ASSERT_TRUE(seat->IsActive().Value());
    // The tutorial's goal is its finish: reaching it (carried there, seat and all) meets it.
    seat->Transform().SetPosition(Current()->GetFinishPoint()->Transform().Position());
    for (int i = 0; i < 90 && manager->GameState().Value() == GameStates::Game; ++i)
        Step(1);
    EXPECT_TRUE(Current()->GoalsIsComplete().Value());
    EXPECT_FALSE(seat->IsActive().Value());
    EXPECT_EQ(manager->CurrentSeat().Value().Get(), nullptr);
}

TEST_F(SeatTest, AfterDyingSeatedTheNextLevelsSeatMounts) {
    manager->SetGameState(GameStates::Game);
    TurretSeat* seat = RentSeat({2, 0, -4});
    seat->Transform().SetParent(&Current()->Transform(), true);
    WalkInto(*seat);
    ASSERT_TRUE(seat->IsActive().Value());
    player->Kill();
    EXPECT_NE(manager->GameState().Value(), GameStates::Game);
    // The level is built again behind the fade: the old soldier and the seat go back to their pools.
    seat->ReturnToPool();
    manager->CleanupGame();
    EXPECT_EQ(manager->CurrentSeat().Value().Get(), nullptr);

    player = manager->CurrentPlayer().Value().Get();
    ASSERT_NE(player, nullptr);
    manager->SetGameState(GameStates::Game);
    TurretSeat* next = RentSeat({-2, 0, -4});
    EXPECT_EQ(next, seat);  // the same seat in its next life
    WalkInto(*next);
    EXPECT_TRUE(next->IsActive().Value());
    EXPECT_EQ(manager->CurrentSeat().Value().Get(), next);
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Seat);
}

TEST_F(SeatTest, RentReturnAndRentAgainStartsFreeWithTheAimHidden) {
    manager->SetGameState(GameStates::Game);
    TurretSeat* seat = RentSeat({2, 0, -4});
    eng::GameObject* aim = seat->GameObject().Transform().Find("RotationRoot/AimRoot")
                               ? &seat->GameObject().Transform().Find("RotationRoot/AimRoot")->GameObject()
                               : nullptr;
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(aim->ActiveSelf());
    WalkInto(*seat);
    EXPECT_TRUE(aim->ActiveSelf());
    seat->OnHandling(eng::Vector3::Right());  // a gunner turns it a little
    eng::Transform* root = seat->Transform().Find("RotationRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->LocalRotation(), eng::Quaternion::Identity());

    // Returned occupied: the session lets go, so the soldier stands and later seats are accepted.
    seat->ReturnToPool();
    EXPECT_EQ(manager->CurrentSeat().Value().Get(), nullptr);
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Idle);
    EXPECT_EQ(player->Transform().Parent(), &manager->Transform());
    EXPECT_FALSE(seat->IsFiring());
    EXPECT_EQ(seat->Weapon()->Carrier(), nullptr);

    TurretSeat* again = RentSeat({-2, 0, -4});
    ASSERT_EQ(again, seat);
    EXPECT_FALSE(again->IsActive().Value());
    EXPECT_FALSE(aim->ActiveSelf());
    EXPECT_FALSE(again->IsFiring());
    EXPECT_EQ(root->LocalRotation(), eng::Quaternion::Identity());
    EXPECT_EQ(again->LookDirection(), root->Forward());
    WalkInto(*again);
    EXPECT_TRUE(again->IsActive().Value());
    EXPECT_TRUE(again->IsFiring());
}

TEST_F(SeatTest, AFallenGunnersTurretFallsSilent) {
    manager->SetGameState(GameStates::Game);
    TurretSeat* seat = RentSeat({2, 0, -4});
    WalkInto(*seat);
    ASSERT_FALSE(ShotTimes(30).empty());
    player->Kill();
    EXPECT_TRUE(ShotTimes(60).empty());
}

TEST_F(SeatTest, ASeatedSoldierAimsWithTheJoystickAndStandsUpWithTheLeaveButton) {
    // The HUD's seat controls over a phone screen, and the input manager steering by the path.
    eng::Input::System()->SetVirtualScreen({540, 960});
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::CanvasScaler>();
    eng::GameObject* controls =
        eng::Instantiate(*assets->GetTemplate("templates/ui/SeatControls"), &canvas->Transform());
    ASSERT_NE(controls, nullptr);
    InputManager* input = eng::GameObject::Create("Input")->AddComponent<InputManager>();
    ASSERT_FALSE(input->DirectControl());
    manager->SetGameState(GameStates::Game);
    Step(1);
    eng::GameObject* shown = controls->Find("Root");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->ActiveSelf());

    TurretSeat* seat = RentSeat({2, 0, -4});
    WalkInto(*seat);
    ASSERT_TRUE(seat->IsActive().Value());
    EXPECT_TRUE(shown->ActiveSelf());
    eng::Transform* root = seat->Transform().Find("RotationRoot");
    ASSERT_NE(root, nullptr);
    const float speed = 120;  // the shipped turret's turn at a full push, degrees per second

    struct Case {
        const char* push;
        eng::Vector2 offset;  ///< Of the finger from where it went down, in pixels.
        float turnsPerSecond;
    };
    eng::ScriptedInput& finger = eng::Input::System()->Scripted();
    const eng::Vector2 down(190, 190);
    for (const Case& c :
         {Case{"right", {80, 0}, speed}, Case{"up", {0, 80}, 0}, Case{"left", {-80, 0}, -speed}}) {
        finger.PointerDown(0, down);
        Step(1);
        finger.PointerMove(0, down + c.offset);
        Step(1);
        const float before = root->Rotation().EulerAngles().y;
        const double from = eng::Time::TimeSinceStart();
        Step(30);
        const float turned = std::remainder(root->Rotation().EulerAngles().y - before, 360.0f);
        const float expected = c.turnsPerSecond * static_cast<float>(eng::Time::TimeSinceStart() - from);
        EXPECT_NEAR(turned, expected, std::abs(c.turnsPerSecond) * 0.05f + 0.01f) << c.push;
        // The soldier turns with the gun he sits at.
        EXPECT_NEAR(eng::Vector3::Angle(player->Transform().Forward(), root->Forward()), 0, 0.01f) << c.push;
        finger.PointerUp(0, down + c.offset);
        Step(2);
    }

    const eng::Button* leave = controls->Find("Root/LeaveButton")->GetComponent<eng::Button>();
    ASSERT_NE(leave, nullptr);
    finger.Tap(0, eng::RectTransform::Of(leave->GameObject()).ScreenRect().Center());
    Step(3);
    EXPECT_EQ(manager->CurrentSeat().Value().Get(), nullptr);
    EXPECT_FALSE(seat->IsActive().Value());
    EXPECT_EQ(player->MovingState().Value(), MovingStates::Idle);
    EXPECT_FALSE(shown->ActiveSelf());
}

class SeatRelaunchTest : public SessionTest {};

TEST_F(SeatRelaunchTest, TheSeatedCameraTypeDoesNotSurviveARelaunch) {
    // The last run ended with the soldier seated.
    eng::Prefs::Current().SetInt("GameCameraType", kSeated);
    BuildScene();
    EXPECT_EQ(GameModel::Instance()->GetIntParam(GameParams::GameCameraType).Value(), kNeverSeated);
}

}  // namespace
}  // namespace game::test
