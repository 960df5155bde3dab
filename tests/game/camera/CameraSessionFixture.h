// The session of the core tests with what the game events and the camera need
// around it: the object pool, a soldier template, enemies built from an
// authored description, the game events manager with worker templates made
// by the test, and the camera controller with a camera template made by the
// test. Time runs in frames of 0.02 s.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "game/actors/Actor.h"
#include "game/camera/CameraController.h"
#include "game/combat/events/GameEventsManager.h"
#include "tests/game/actors/BuildFromJson.h"
#include "tests/game/core/SessionFixture.h"

namespace game::testing {

class CameraSessionTest : public SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A slow-motion worker: 2 s, in 0.5 s (constant 0.5), hold at 0.1, out 0.5 s read from a
    /// line of 1.0 at its end to 0.2 at its start; fields in extra override these.
    static nlohmann::json SlowMoWorker(const nlohmann::json& extra = nlohmann::json::object());
    /// A final-kill worker of that duration.
    static nlohmann::json FinalKillWorker(float duration = 1);

    /// Builds the session (soldier, pool) and the events manager over these worker templates
    /// (null leaves the kind out of the configuration).
    void BuildWithEvents(const nlohmann::json& slowMo, const nlohmann::json& finalKill);
    /// Builds the camera controller over a template of this description (null: no template).
    CameraController* BuildCameraController(const nlohmann::json& cameraTemplate);
    /// An enemy actor in the scene.
    Actor* MakeEnemy(const char* name = "Grunt");
    /// Records the started and ended streams into started and ended.
    void RecordEvents();

    eng::AssetDatabase& assets = *eng::AssetDatabase::Current();
    GameEventsManager* events = nullptr;
    GameEventsManagerConfig eventsConfig;
    std::vector<GameEventPtr> started;
    std::vector<GameEventPtr> ended;

private:
    std::vector<std::unique_ptr<eng::GameObject>> _templates;
    eng::SubscriptionGroup _recording;
};

}  // namespace game::testing
