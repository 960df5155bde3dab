/*
 * Builds a game session in steps that each test calls as it needs them: the soldier template, pool
 * and events manager first, then a camera controller, enemies and event recording. Templates are
 * made from JSON as detached objects, and the configurations refer to them by raw pointer while
 * _templates owns them. Managers are configured while detached and only then added to the scene.
 * Teardown runs the other way round: recording stops, the session ends, and only then are the
 * templates freed.
 */
#include "tests/game/camera/CameraSessionFixture.h"

#include "engine/anim/AnimTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/services/RecordingHaptics.h"
#include "engine/services/Services.h"
#include "game/core/Pool.h"

namespace game::testing {

void CameraSessionTest::SetUp() {
    SessionTest::SetUp();
    RegisterTypesForTests();
    eng::RegisterCameraTypes();
    eng::RegisterAnimTypes();
    UsePhysicsLayerNames(assets);
    eng::Services::SetHaptics(std::make_unique<eng::RecordingHaptics>());
}

void CameraSessionTest::TearDown() {
    // The recording callbacks write into started and ended through this fixture, so they are cut
    // off before the session comes down.
    _recording.Clear();
    SessionTest::TearDown();
    // Freed only after the session has ended, because config and eventsConfig hold plain pointers
    // to these objects.
    _templates.clear();
    eng::Services::Shutdown();
}

nlohmann::json CameraSessionTest::SlowMoWorker(const nlohmann::json& extra) {
    nlohmann::json worker = {
        {"type", "SlowMoGameEventWorker"},
        {"_duration", 2.0},
        {"_workngTimeScale", 0.1},
        {"_inDuration", 0.5},
        {"_outDuration", 0.5},
        {"_timescaleInCurve", {{"keys", {{0, 0.5}, {1, 0.5}}}}},
        {"_timescaleOutCurve", {{"keys", {{0, 1.0, -0.8, -0.8}, {1, 0.2, -0.8, -0.8}}}}}};
    // Fields are replaced whole, not merged: an extra that holds _timescaleInCurve swaps the
    // complete curve, while one with only _duration leaves the rest as it is.
    worker.update(extra);
    return {{"name", "SlowMoWorker"}, {"components", {worker}}};
}

nlohmann::json CameraSessionTest::FinalKillWorker(float duration) {
    return {{"name", "FinalKillWorker"},
            {"components", {{{"type", "FinalKillGameEventWorker"}, {"_duration", duration}}}}};
}

// The checks here are fatal only to this function, or to addWorker when they sit inside it. A test
// goes on after the call, with events still null if the soldier could not be built.
void CameraSessionTest::BuildWithEvents(const nlohmann::json& slowMo, const nlohmann::json& finalKill) {
    auto soldier =
        BuildDetached(assets, {{"name", "Player"},
                               {"layer", "Player"},
                               {"components",
                                {{{"type", "ActorStats"}, {"_healthPoints", 100}, {"_movementSpeed", 5.0}},
                                 {{"type", "Player"}, {"_actorStats", "ref:#ActorStats"}}}}});
    ASSERT_NE(soldier, nullptr);
    config.PlayerTemplate = eng::AssetRef<eng::GameObject>("templates/player/Player", soldier.get());
    // Moving the pointer into the vector does not move the object, so the reference taken just
    // above stays valid, also when the vector grows.
    _templates.push_back(std::move(soldier));
    config.FinalKillEventEnabled = true;
    config.SlowMotionEnabled = true;

    auto addWorker = [this](GameEventTypes type, const nlohmann::json& description) {
        if (description.is_null()) return;
        auto worker = BuildDetached(assets, description);
        ASSERT_NE(worker, nullptr);
        eventsConfig._eventWorkers.push_back(
            {type, eng::AssetRef<eng::GameObject>("templates/events/Test", worker.get())});
        _templates.push_back(std::move(worker));
    };
    addWorker(GameEventTypes::SlowMo, slowMo);
    addWorker(GameEventTypes::FinalKill, finalKill);

    eng::GameObject::Create("Pool")->AddComponent<Pool>();
    BuildScene();
    // The holder stays detached until _config is set, so the manager joins the scene already
    // configured.
    auto holder = eng::GameObject::CreateDetached("GameEvents");
    events = holder->AddComponent<GameEventsManager>();
    SetField(*events, "_config", eng::AssetRef<GameEventsManagerConfig>("test", &eventsConfig));
    engine.ActiveScene().AddRoot(std::move(holder));
}

CameraController* CameraSessionTest::BuildCameraController(const nlohmann::json& cameraTemplate) {
    auto holder = eng::GameObject::CreateDetached("CameraController");
    auto* controller = holder->AddComponent<CameraController>();
    if (!cameraTemplate.is_null()) {
        auto built = BuildDetached(assets, cameraTemplate);
        // A fatal check cannot be used in a function that returns a value, so this one only
        // records the failure.
        EXPECT_NE(built, nullptr);
        SetField(*controller, "_gameCameraTemplate",
                 eng::AssetRef<eng::GameObject>("templates/camera/Test", built.get()));
        _templates.push_back(std::move(built));
    }
    // Added last, so the controller enters the scene with its template in place, or with none if
    // the description was null.
    engine.ActiveScene().AddRoot(std::move(holder));
    return controller;
}

Actor* CameraSessionTest::MakeEnemy(const char* name) {
    eng::GameObject* object = BuildFromJson(
        assets, {{"name", name},
                 {"layer", "Enemy"},
                 {"components",
                  {{{"type", "ActorStats"}, {"_healthPoints", 10}},
                   {{"type", "Actor"}, {"_fraction", 2}, {"_actorStats", "ref:#ActorStats"}}}}});
    // Returns null when the description could not be built, so a test sees the failure in its own
    // check.
    return object ? object->GetComponent<Actor>() : nullptr;
}

// Needs BuildWithEvents first, because events is null until then. Both lists keep the shared event
// pointers, so an event can still be examined after it has ended.
void CameraSessionTest::RecordEvents() {
    events->OnGameEventStarted()
        .Subscribe([this](const GameEventPtr& e) { started.push_back(e); })
        .AddTo(_recording);
    events->OnGameEventEnded()
        .Subscribe([this](const GameEventPtr& e) { ended.push_back(e); })
        .AddTo(_recording);
}

}  // namespace game::testing
