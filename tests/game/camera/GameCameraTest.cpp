// The game camera over the rig: the controller and its template, the shake's timed envelope and
// who may shake, the tracking point and the overview point by chunk, the group-target follower,
// the event cameras' markers, and the lens presets by screen aspect and chunk size.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/StateDrivenCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/actors/Player.h"
#include "game/camera/CameraGroupTarget.h"
#include "game/camera/MoveToCameraGroupTarget.h"
#include "game/camera/ScreenSizeWatch.h"
#include "game/camera/VistacamFovController.h"
#include "game/camera/VistacamGameCamera.h"
#include "game/camera/VistacamGameEventsHandler.h"
#include "game/camera/VistacamScreenAspectCameraPresets.h"
#include "game/world/CameraPoint.h"
#include "game/world/Chunk.h"
#include "tests/game/camera/CameraSessionFixture.h"

namespace game::testing {
namespace {

using eng::Vector3;

/// A small rig: the real camera, the tracking and overview points, two markers, a shake camera
/// with noise and an event-camera selector.
nlohmann::json Rig(bool withShakeCamera = true, float smoothDownDuration = 1) {
    // References name a child and its component: "ref:Main#Camera" is the Camera on the child
    // Main. Each name used here must therefore match one in the children list below.
    nlohmann::json game = {{"type", "VistacamGameCamera"},
                           {"_camera", "ref:Main#Camera"},
                           {"_vistacamFovVirtualCamera", "ref:Play#VirtualCamera"},
                           {"_roomTarget", "ref:Room"},
                           {"_overviewTarget", "ref:Overview"},
                           {"_trackingSmoothDownDuration", smoothDownDuration},
                           {"camShakeSettings", {{"duration", 0.3}, {"amplitude", 1.5}, {"frequency", 2}}}};
    // Left out entirely when not wanted, so the field keeps its unset value. Play then still
    // serves as the field-of-view camera and still has its noise, which lets a test see that
    // nobody touched it.
    if (withShakeCamera) game["_vistacamShakeVirtualCamera"] = "ref:Play#VirtualCamera";
    return {{"name", "GameCamera"},
            {"components",
             {game,
              {{"type", "VistacamGameEventsHandler"},
               {"_stateDrivenCamera", "ref:Events#StateDrivenCamera"},
               {"_killPosTransform", "ref:KillPos"},
               {"_enemyPosTransform", "ref:EnemyPos"}}}},
            {"children",
             {{{"name", "Main"}, {"components", {{{"type", "Camera"}}, {{"type", "CameraBrain"}}}}},
              {{"name", "Room"}},
              {{"name", "Overview"}},
              {{"name", "KillPos"}},
              {{"name", "EnemyPos"}},
              {{"name", "Play"},
               {"components",
                {{{"type", "VirtualCamera"},
                  {"noise", {{"positionX", {{{"frequency", 5}, {"amplitude", 0.2}}}}}}}}}},
              {{"name", "Events"}, {"components", {{{"type", "StateDrivenCamera"}}}}}}}};
}

class GameCameraTest : public CameraSessionTest {
protected:
    // The session comes first and the controller after it, then the controller is asked for its
    // camera. The result is null if the camera made is not a VistacamGameCamera; tests that go on
    // to use it rely on it being one.
    VistacamGameCamera* BuildRig(const nlohmann::json& rig = Rig()) {
        BuildWithEvents(SlowMoWorker(), FinalKillWorker());
        controller = BuildCameraController(rig);
        return dynamic_cast<VistacamGameCamera*>(controller->GetGameCamera());
    }
    // The name must be one of the children in Rig(), since the result of the search is used
    // without a check.
    eng::GameObject& RigPart(VistacamGameCamera& rig, const char* name) {
        return *rig.GameObject().Find(name);
    }
    eng::VirtualCamera& ShakeCamera(VistacamGameCamera& rig) {
        // Play has two roles in this rig, shake camera and field-of-view camera, so tests of the
        // lens read it through here as well.
        return *RigPart(rig, "Play").GetComponent<eng::VirtualCamera>();
    }
    /// A chunk at position, made current, with a camera point at cameraPoint (chunk-relative) when given.
    Chunk* MakeChunk(const Vector3& position, std::optional<Vector3> cameraPoint) {
        // The session already has a current chunk; it is cleared before the new one takes its
        // place.
        manager_->CleanupCurrentChunk();
        eng::GameObject* object = eng::GameObject::Create("Chunk_Test");
        object->Transform().SetPosition(position);
        Chunk* chunk = object->AddComponent<Chunk>();
        chunk->SetSize({12, 14});
        if (cameraPoint) {
            eng::GameObject* point = eng::GameObject::Create("CameraPoint", &object->Transform());
            // The point is a child of the chunk and placed relative to it: a chunk at (4, 0, 2)
            // with a point at (1, 0, 3) puts it at (5, 0, 5) in the world.
            point->Transform().SetLocalPosition(*cameraPoint);
            chunk->RegisterLevelObject(*point->AddComponent<CameraPoint>());
        }
        // Made current last, so whoever reacts to the change finds the size set and the camera
        // point registered.
        manager_->SetCurrentChunk(chunk);
        return chunk;
    }

    CameraController* controller = nullptr;
};

TEST_F(GameCameraTest, TheControllerMakesOneCameraFromItsTemplateAndHandsOutItsEngineCamera) {
    VistacamGameCamera* rig = BuildRig();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->Transform().Parent(), &controller->Transform());
    EXPECT_EQ(controller->GetCamera(), RigPart(*rig, "Main").GetComponent<eng::Camera>());
    EXPECT_EQ(controller->GetGameCamera(), rig) << "asked again, the same camera";
    // One child after several requests: asking for the camera hands out the one already made and
    // does not build another.
    EXPECT_EQ(controller->Transform().ChildCount(), 1);
}

TEST_F(GameCameraTest, WithoutATemplateThereIsNoCameraAndTheLogSaysSoOnce) {
    BuildWithEvents(SlowMoWorker(), FinalKillWorker());
    // Capture starts before the controller is built, so an error logged while building would count
    // too. Two requests and a shake together may log it once only.
    eng::LogCapture log;
    CameraController* bare = BuildCameraController(nullptr);
    EXPECT_EQ(bare->GetCamera(), nullptr);
    EXPECT_EQ(bare->GetCamera(), nullptr);
    bare->Shake(CamShakeSettings{});
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no _gameCameraTemplate is set"), 1);
}

TEST_F(GameCameraTest, AShakeStartedIntoAnotherReplacesItsStrengthAndEndsItsOwnDurationLater) {
    VistacamGameCamera* rig = BuildRig();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    eng::VirtualCamera& shake = ShakeCamera(*rig);
    EXPECT_EQ(shake.AmplitudeGain(), 0) << "quiet before any shake";

    // A frame is 0.02 s. The first shake would end at 0.3 s. The second starts at 0.2 s and ends
    // at 0.5 s, so the checks fall at 0.3, 0.48 and 0.52 s; none sits on 0.5 itself, where
    // rounding of the summed frame times could decide.
    controller->Shake({0.3f, 1, 2});
    Step(10);  // 0.2 s
    controller->Shake({0.3f, 2.5f, 3});
    EXPECT_EQ(shake.AmplitudeGain(), 2.5f);
    EXPECT_EQ(shake.FrequencyGain(), 3);
    Step(5);  // 0.3 s: the first shake's end does not cut the second
    EXPECT_EQ(shake.AmplitudeGain(), 2.5f);
    Step(9);  // 0.48 s
    EXPECT_EQ(shake.AmplitudeGain(), 2.5f);
    Step(2);  // 0.52 s
    // Only the amplitude is reset at the end, and with no amplitude the noise has no effect. The
    // frequency left over is overwritten by the next shake.
    EXPECT_EQ(shake.AmplitudeGain(), 0);
    EXPECT_EQ(shake.FrequencyGain(), 3) << "the frequency stays";
}

TEST_F(GameCameraTest, DeathsShakeOnlyWithTheSettingOnWhileExplosionsAlwaysShake) {
    VistacamGameCamera* rig = BuildRig();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    eng::VirtualCamera& shake = ShakeCamera(*rig);
    Actor* enemy = MakeEnemy();
    // The test leans on the setting being off by default; if that changed, the silent death below
    // would prove nothing.
    ASSERT_FALSE(model_->GetBoolParam(GameParams::CameraShakeEnabled).Value());
    rig->OnAnyActorDeath(enemy);
    EXPECT_EQ(shake.AmplitudeGain(), 0);
    // A shake asked of the controller directly, the way an explosion does it, does not look at the
    // setting. Only the path through OnAnyActorDeath does.
    controller->Shake({0.1f, 1, 2});
    EXPECT_EQ(shake.AmplitudeGain(), 1);
    Step(10);
    // Ten frames are 0.2 s, past the 0.1 s shake. The gain must be back at 0, or the last check
    // could not tell a new shake from the old one.
    ASSERT_EQ(shake.AmplitudeGain(), 0);

    model_->SetBoolParam(GameParams::CameraShakeEnabled, true);
    rig->OnAnyActorDeath(enemy);
    EXPECT_EQ(shake.AmplitudeGain(), rig->camShakeSettings.amplitude);
}

TEST_F(GameCameraTest, AShakeWithoutItsShakeCameraIsLoggedAndChangesNothing) {
    VistacamGameCamera* rig = BuildRig(Rig(false));
    eng::LogCapture log;
    controller->Shake(CamShakeSettings{});
    controller->Shake(CamShakeSettings{});
    // Two calls, two lines: unlike the missing template, which is reported once, this error is
    // logged at each shake.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "_vistacamShakeVirtualCamera is NULL!"), 2);
    // With a shake camera set, the rig silences it at the start and its gain reads 0. A gain of 1
    // is that of a noise camera the rig has left alone.
    EXPECT_EQ(ShakeCamera(*rig).AmplitudeGain(), 1) << "the noise camera was never the shake camera";
}

TEST_F(GameCameraTest, TheStoredFieldOfViewReachesItsVirtualCamera) {
    VistacamGameCamera* rig = BuildRig();
    EXPECT_EQ(ShakeCamera(*rig).Lens().fieldOfView, 50);
    model_->SetIntParam(GameParams::GameCameraFov, 38);
    // Read without a frame in between: the camera follows the stored value as it changes and does
    // not wait for an update.
    EXPECT_EQ(ShakeCamera(*rig).Lens().fieldOfView, 38);
}

// Covers the two ways the tracking point moves. Outside play it is put at the player within one
// frame; in play it glides to the chunk's camera point, or to the chunk's origin when there is
// none, while its smoothing time runs down to an end value.
TEST_F(GameCameraTest, TheTrackingPointSitsAtThePlayerOutsidePlayAndGlidesToTheCameraPointInPlay) {
    VistacamGameCamera* rig = BuildRig();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    MakeChunk({4, 0, 2}, Vector3{1, 0, 3});
    manager_->MovePlayerToChunkStartPos();
    // The chunk's (4, 0, 2) plus the point's local (1, 0, 3). The overview point is there at once,
    // before any frame has run.
    EXPECT_EQ(rig->GetTrackPosition(), (Vector3{5, 0, 5}));
    EXPECT_EQ(RigPart(*rig, "Overview").Transform().Position(), (Vector3{5, 0, 5}))
        << "the overview frames it";
    Step(1);
    const Vector3 player = manager_->CurrentPlayer().Value()->Transform().Position();
    EXPECT_LT(Vector3::Distance(rig->RoomTarget()->Position(), player), 0.5f) << "at the player";

    ASSERT_TRUE(PlayUntilGame());
    MakeChunk({-3, 0, 6}, std::nullopt);  // no camera point: the chunk's own origin
    // 600 frames are 12 s, far more than the ramp of 1 s, so the glide has time to settle and the
    // smoothing time to reach its end.
    for (int i = 0; i < 600; ++i)
        Step(1);
    EXPECT_LT(Vector3::Distance(rig->RoomTarget()->Position(), {-3, 0, 6}), 0.05f);
    EXPECT_FLOAT_EQ(rig->TrackingSmoothTime(), 0.1f) << "the ramp has reached its end value";
}

TEST_F(GameCameraTest, ASmoothDownDurationOfZeroIsAFinishedRamp) {
    // A ramp over 0 s has no fraction to compute: elapsed over duration would be a division by
    // zero. It must count as finished, with the end value of 0.1 in force within the three frames.
    VistacamGameCamera* rig = BuildRig(Rig(true, 0));
    ASSERT_TRUE(PlayUntilGame());
    MakeChunk({2, 0, 2}, std::nullopt);
    Step(3);
    EXPECT_FLOAT_EQ(rig->TrackingSmoothTime(), 0.1f);
    const Vector3 p = rig->RoomTarget()->Position();
    // A NaN in the smoothing would pass into the position and stay there, since each frame starts
    // from the last one.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(GameCameraTest, AGroupFollowerFindsATargetRegisteredBeforeItAndTheNextOneWhenItGoes) {
    BuildRig();
    // Makes a target that is detached until its position and id are set, so it enters the scene,
    // and the controller's list, with the right id. The raw pointer is kept because ownership goes
    // to the scene before the component is returned.
    auto target = [](const char* name, int id, Vector3 at) {
        eng::GameObject* object = eng::GameObject::CreateDetached(name).release();
        object->Transform().SetPosition(at);
        object->AddComponent<CameraGroupTarget>()->SetId(id);
        eng::Engine::Current()->ActiveScene().AddRoot(std::unique_ptr<eng::GameObject>(object));
        return object->GetComponent<CameraGroupTarget>();
    };
    CameraGroupTarget* early = target("Early", 7, {3, 0, 4});
    target("Other", 2, {9, 0, 9});
    // The target has already registered itself on entering the scene, so this call is the second
    // one for it. The count of 2 is Early and Other.
    controller->RegisterGroupTarget(early);
    EXPECT_EQ(controller->CameraGroupTargets().Count(), 2) << "a second registration keeps one entry";

    eng::GameObject* follower = BuildFromJson(
        assets,
        {{"name", "Follower"}, {"components", {{{"type", "MoveToCameraGroupTarget"}, {"trackId", 7}}}}});
    auto* move = follower->GetComponent<MoveToCameraGroupTarget>();
    // The follower came after its target, so it cannot have waited for a registration: it has to
    // search the list that is already there. Other, with id 2, must not be taken.
    EXPECT_EQ(move->Target(), early);
    CameraGroupTarget* late = target("Late", 7, {-2, 0, 1});
    EXPECT_EQ(move->Target(), early) << "the held target stays";
    Step(1);
    EXPECT_EQ(follower->Transform().Position(), (Vector3{3, 0, 4}))
        << "outside its smoothing states it jumps";

    // Switching the target off takes it out of the list, and the follower moves on to the next one
    // with the same id without a frame in between.
    early->GameObject().SetActive(false);
    EXPECT_EQ(move->Target(), late);
    controller->UnregesterGroupTarget(early);  // not listed any more: nothing happens
    // Other and Late are left. Removing Early a second time must not take one of them away.
    EXPECT_EQ(controller->CameraGroupTargets().Count(), 2);
}

TEST_F(GameCameraTest, EventCamerasFollowTheirBodiesAndLetGoWhenItIsGone) {
    VistacamGameCamera* rig = BuildRig();
    auto* handler = rig->GameObject().GetComponent<VistacamGameEventsHandler>();
    auto* selector = RigPart(*rig, "Events").GetComponent<eng::StateDrivenCamera>();
    ASSERT_TRUE(PlayUntilGame());
    eng::Transform& enemyMarker = RigPart(*rig, "EnemyPos").Transform();
    eng::Transform& killMarker = RigPart(*rig, "KillPos").Transform();

    // A final kill with nothing to track: the kill marker moves, no marker follows.
    handler->OnEventStarted(std::make_shared<FinalKillGameEvent>(nullptr, Vector3{2, 0, 8}));
    EXPECT_EQ(killMarker.Position(), (Vector3{2, 0, 8}));
    EXPECT_FALSE(handler->IsFollowing());
    // The selector takes the event type as a plain number to choose its camera; 0, checked at the
    // end, stands for no event.
    EXPECT_EQ(selector->Value(), static_cast<int>(GameEventTypes::FinalKill));

    // A real kill: the enemy marker stays on the body until the body goes back to its pool.
    Actor* enemy = MakeEnemy();
    enemy->Transform().SetPosition({-4, 0, 5});
    enemy->Kill();
    // This enemy belongs to no spawner, so the test passes its death to the events manager by
    // hand. From there the event reaches the handler the normal way.
    events->OnAnyActorDeath(enemy);
    Step(1);
    EXPECT_EQ(enemyMarker.Position(), (Vector3{-4, 0, 5}));
    EXPECT_TRUE(handler->IsFollowing());
    // Moving the body after the event has started shows that the marker follows it, and was not
    // just placed once.
    enemy->Transform().SetPosition({-4, 0, 6});
    Step(1);
    EXPECT_EQ(enemyMarker.Position(), (Vector3{-4, 0, 6}));
    // Stands in for the return to the pool: the body is switched off and then put far away, as if
    // used again elsewhere. The marker must keep the last place, (-4, 0, 6), and not jump to (50,
    // 0, 50).
    enemy->GameObject().SetActive(false);
    enemy->Transform().SetPosition({50, 0, 50});
    Step(1);
    EXPECT_FALSE(handler->IsFollowing());
    EXPECT_EQ(enemyMarker.Position(), (Vector3{-4, 0, 6}));

    handler->OnEventEnded();
    EXPECT_EQ(selector->Value(), 0);
    EXPECT_EQ(handler->CurrentValue(), 0);
}

// One row of the table: a screen and a chunk size go in, the resulting field of view and the log
// lines come out. The two results are checked apart, because an unchanged 50 can mean that nothing
// matched or that a preset gave the same value.
struct LensCase {
    const char* name;
    eng::Vector2Int screen;
    eng::Vector2 levelSize;
    nlohmann::json presets;
    float fov;         ///< The field of view after the update (50 when none applied).
    int warnings;      ///< "Updating ScreenAspect settings!" lines.
    const char* line;  ///< The last line, when checked.
};

// GoogleTest finds this through the type's namespace and prints the row's name in a failure;
// without it the value would be shown as raw bytes.
void PrintTo(const LensCase& c, std::ostream* os) {
    *os << c.name;
}

// Also the fixture of the plain tests further down. Those must not call GetParam, which has a
// value only inside a TEST_P.
class LensPresetsTest : public CameraSessionTest, public ::testing::WithParamInterface<LensCase> {};

// A chunk fits an entry when it is at least as wide as the first number and at most as long as the
// second, and the first entry that fits wins. 12 x 14 fits both and takes 0.9. 8 x 14 is too
// narrow for the first and takes 1.2. 8 x 120 is too long for both, which leaves a factor of 1.
const nlohmann::json kSizes = {{{"_levelSize", {10, 16}}, {"_fovMult", 0.9}},
                               {{"_levelSize", {0, 100}}, {"_fovMult", 1.2}}};

TEST_P(LensPresetsTest, FieldOfViewByAspectAndChunkSize) {
    const LensCase& c = GetParam();
    BuildWithEvents(SlowMoWorker(), FinalKillWorker());
    eng::GameObject* object =
        BuildFromJson(assets, {{"name", "Overview"},
                               {"components",
                                {{{"type", "VirtualCamera"}, {"lens", {{"fieldOfView", 50}}}},
                                 {{"type", "VistacamFovController"}, {"_presets", c.presets}}}}});
    auto* lens = object->GetComponent<VistacamFovController>();
    auto* camera = object->GetComponent<eng::VirtualCamera>();
    // The size is set by hand, so no chunk is needed. Capture starts after it, and the lines
    // counted are those of the one update below.
    lens->SetLevelSize(c.levelSize);
    eng::LogCapture log;
    // The result says whether the screen had a usable aspect, not whether a preset applied: the
    // row for 1920 x 1080 returns true although no range holds 1.78 and the field of view stays at
    // 50.
    EXPECT_EQ(lens->UpdatePresets(c.screen), c.screen.y > 0 && c.screen.x > 0);
    EXPECT_TRUE(std::isfinite(camera->Lens().fieldOfView));
    EXPECT_NEAR(camera->Lens().fieldOfView, c.fov, 1e-3f);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Updating ScreenAspect settings!"), c.warnings);
    if (c.line) {
        // Fatal, because the next line reads the last entry and an empty log has none.
        ASSERT_FALSE(log.Entries().empty());
        EXPECT_EQ(log.Entries().back().text, c.line);
    }
}

// The aspect is width over height: 1080 / 1920 = 0.5625, 600 / 1000 = 0.6, 1920 / 1080 = about
// 1.78. The result is the preset's field of view times the size factor, so 50 x 0.9 = 45 and 50 x
// 1.2 = 60. Every matching preset is applied and logged in turn, hence two lines in the first row,
// where both ranges hold 0.5625. The function at the end turns each name into part of the test's
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LensPresetsTest,
    ::testing::Values(
        LensCase{
            "OverlappingRangesTheLastWins",
            {1080, 1920},
            {10, 16},
            {{{"_aspectRange", {0.5, 0.6}}, {"_lensFieldOfView", 40}},
             {{"_aspectRange", {0.55, 0.7}}, {"_lensFieldOfView", 60}}},
            60,
            2,
            "Updating ScreenAspect settings! Screen size: 1080x1920, levelSize: (10, 16), curAspect: 0.5625, "
            "baseFov: 60, fovMult: 1, resultFov: 60"},
        LensCase{
            "ASizeEntryThatFitsTheChunk",
            {1080, 1920},
            {12, 14},
            {{{"_aspectRange", {0.5, 0.6}}, {"_lensFieldOfView", 50}, {"_fovMultPresets", kSizes}}},
            45,
            1,
            "Updating ScreenAspect settings! Screen size: 1080x1920, levelSize: (12, 14), curAspect: 0.5625, "
            "baseFov: 50, fovMult: 0.9, resultFov: 45"},
        LensCase{"ANarrowChunkTakesTheNextEntry",
                 {1080, 1920},
                 {8, 14},
                 {{{"_aspectRange", {0.5, 0.6}}, {"_lensFieldOfView", 50}, {"_fovMultPresets", kSizes}}},
                 60,
                 1,
                 nullptr},
        LensCase{"NoEntryFitsAFactorOfOne",
                 {1080, 1920},
                 {8, 120},
                 {{{"_aspectRange", {0.5, 0.6}}, {"_lensFieldOfView", 50}, {"_fovMultPresets", kSizes}}},
                 50,
                 1,
                 nullptr},
        LensCase{"BothEndsOfTheRangeCount",
                 {600, 1000},
                 {10, 16},
                 {{{"_aspectRange", {0.6, 0.7}}, {"_lensFieldOfView", 42}}},
                 42,
                 1,
                 nullptr},
        LensCase{"NoRangeHoldsTheAspect",
                 {1920, 1080},
                 {10, 16},
                 {{{"_aspectRange", {0.5, 0.6}}, {"_lensFieldOfView", 40}}},
                 50,
                 0,
                 nullptr},
        LensCase{"AMinimisedWindowHasNoAspect",
                 {1080, 0},
                 {10, 16},
                 {{{"_aspectRange", {0, 1000}}, {"_lensFieldOfView", 40}}},
                 50,
                 0,
                 nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs no session: the watch only compares the size it is given with the last one it took. The
// first size counts as a change, the same size again does not, and one without height is refused
// each time it is offered.
TEST(ScreenSizeWatch, AScreenWithoutHeightIsNotTakenSoTheNextFrameAsksAgain) {
    ScreenSizeWatch watch;
    EXPECT_EQ(watch.TakeIfChanged({540, 960}), (std::optional<eng::Vector2Int>{{540, 960}})) << "first frame";
    EXPECT_EQ(watch.TakeIfChanged({540, 960}), std::nullopt);
    EXPECT_EQ(watch.TakeIfChanged({540, 0}), std::nullopt) << "minimised: no aspect";
    EXPECT_EQ(watch.TakeIfChanged({540, 0}), std::nullopt);
    EXPECT_EQ(watch.TakeIfChanged({960, 540}), (std::optional<eng::Vector2Int>{{960, 540}}))
        << "restored, turned";
}

TEST_F(LensPresetsTest, TheChunkSizeFollowsTheCurrentChunkAndReappliesThePresets) {
    BuildWithEvents(SlowMoWorker(), FinalKillWorker());
    eng::GameObject* object = BuildFromJson(
        assets,
        {{"name", "Overview"},
         {"components",
          {{{"type", "VirtualCamera"}},
           {{"type", "VistacamFovController"},
            {"_presets",
             {{{"_aspectRange", {0.5, 0.6}}, {"_lensFieldOfView", 50}, {"_fovMultPresets", kSizes}}}}}}}});
    auto* lens = object->GetComponent<VistacamFovController>();
    ASSERT_TRUE(RunUntil(GameStates::MainMenu));
    EXPECT_EQ(lens->LevelSize(), (eng::Vector2{0, 0})) << "the session's empty chunk has no size";
    // With no current chunk at all the size falls back to 10 x 16, unlike the empty chunk above,
    // which reports its own size of 0 x 0.
    manager_->CleanupCurrentChunk();
    EXPECT_EQ(lens->LevelSize(), (eng::Vector2{10, 16}));
    eng::GameObject* chunkObject = eng::GameObject::Create("Chunk_Sized");
    Chunk* chunk = chunkObject->AddComponent<Chunk>();
    chunk->SetSize({12, 14});
    // The test never calls UpdatePresets itself; the change of chunk has to do it. 540 / 960 =
    // 0.5625 lies in the range, 12 x 14 fits the first size entry, and 50 x 0.9 gives the 45
    // checked at the end.
    manager_->SetCurrentChunk(chunk);
    EXPECT_EQ(lens->LevelSize(), (eng::Vector2{12, 14}));
    // The headless screen is 540 x 960: the chunk change re-applied the preset.
    EXPECT_NEAR(object->GetComponent<eng::VirtualCamera>()->Lens().fieldOfView, 45, 1e-3f);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(LensPresetsTest, AspectOnlyPresetsApplyEveryMatchInOrderAndSkipAScreenWithoutHeight) {
    BuildWithEvents(SlowMoWorker(), FinalKillWorker());
    eng::GameObject* object =
        BuildFromJson(assets, {{"name", "EventCamera"},
                               {"components",
                                {{{"type", "VirtualCamera"}, {"lens", {{"fieldOfView", 50}}}},
                                 {{"type", "VistacamScreenAspectCameraPresets"},
                                  {"_presets",
                                   {{{"_aspectRange", {0.3, 0.66}}, {"_lensFieldOfView", 55}},
                                    {{"_aspectRange", {0.6, 4}}, {"_lensFieldOfView", 45}}}}}}}});
    auto* presets = object->GetComponent<VistacamScreenAspectCameraPresets>();
    const eng::VirtualCamera* camera = object->GetComponent<eng::VirtualCamera>();
    eng::LogCapture log;
    // 1080 / 1920 = 0.5625 lies in the first range only, so one preset is applied and one line
    // logged.
    EXPECT_TRUE(presets->UpdatePresets({1080, 1920}));
    EXPECT_EQ(camera->Lens().fieldOfView, 55);
    // 1200 / 1920 = 0.625 lies in both ranges. 55 is set first and 45 after it, which adds two
    // lines and brings the count to 3.
    EXPECT_TRUE(presets->UpdatePresets({1200, 1920}));
    EXPECT_EQ(camera->Lens().fieldOfView, 45) << "both match; the last wins";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Updating ScreenAspect settings!"), 3);
    EXPECT_EQ(log.Entries().back().text,
              "Updating ScreenAspect settings! Screen size: 1200x1920, curAspect: 0.625, fov: 45");
    // The height of 0 is turned away before any preset is looked at: no aspect is computed and the
    // lens keeps its 45.
    EXPECT_FALSE(presets->UpdatePresets({1200, 0}));
    EXPECT_EQ(camera->Lens().fieldOfView, 45);
}

TEST_F(LensPresetsTest, EnvironmentPresetsFollowTheStoredEnvironmentAndTheLastMatchWins) {
    BuildWithEvents(SlowMoWorker(), FinalKillWorker());
    eng::GameObject* object = BuildFromJson(
        assets,
        {{"name", "PlayCamera"},
         {"components",
          {{{"type", "VirtualCamera"}},
           {{"type", "VistacamEnvironmentCameraPresets"},
            {"_presets",
             {{{"_environment", 0}, {"_lensFieldOfView", 40}, {"_bodyFollowOffset", {0, 5, -3}}},
              {{"_environment", 0}, {"_lensFieldOfView", 44}, {"_bodyFollowOffset", {0, 6, -4}}},
              {{"_environment", 1}, {"_lensFieldOfView", 58}, {"_bodyFollowOffset", {1, 9, -7}}}}}}}}});
    const eng::VirtualCamera* camera = object->GetComponent<eng::VirtualCamera>();
    // Applied as the object is built, from the environment already stored. Two presets match 0 and
    // the later one wins, for the lens and the follow offset alike.
    EXPECT_EQ(camera->Lens().fieldOfView, 44);
    EXPECT_EQ(camera->FollowOffset(), (Vector3{0, 6, -4}));
    // Lens and offset both change within this call, with no frame stepped and no update asked for.
    model_->SetIntParam(GameParams::CurrentEnvironmentType, 1);
    EXPECT_EQ(camera->Lens().fieldOfView, 58);
    EXPECT_EQ(camera->FollowOffset(), (Vector3{1, 9, -7}));
    model_->SetIntParam(GameParams::CurrentEnvironmentType, 5);  // no preset: left as it was
    EXPECT_EQ(camera->Lens().fieldOfView, 58);
}

}  // namespace
}  // namespace game::testing
