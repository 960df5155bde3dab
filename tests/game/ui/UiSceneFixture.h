// A game scene built in code for the UI tests: the persistent model on
// scratch stored settings, the analytics facade over a recording analytics
// service, the session, and either the real UI tree (the UIRoot template of
// the game's assets) or screens and popups made by the test.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/SetField.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/GameModel.h"

namespace game {
class Player;
}

namespace game::testing {

/// The analytics service seen from the far side: every event the game reports, in order.
class RecordingAnalytics final : public eng::AnalyticsSdk {
public:
    struct Event {
        std::string name;
        eng::EventParams params;
        std::string Param(const std::string& key) const;
    };
    std::vector<Event> events;

    void Start(const std::string&, bool, bool) override { _started = true; }
    bool IsStarted() const override { return _started; }
    void SetUserId(const std::string& userId) override { _userId = userId; }
    const std::string& UserId() const override { return _userId; }
    void LogEvent(const std::string& name, const eng::EventParams& params) override {
        events.push_back({name, params});
    }

private:
    bool _started = false;
    std::string _userId;
};

using eng::test::SetField;

class UiSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Tests that draw for real open a window.
    virtual bool Headless() const { return true; }
    eng::Engine& Engine() { return *_engine; }

    /// GameModel, AnalyticsManager and GameManager, in that order.
    void BuildSession();
    /// The session and one instance of templates/ui/UIRoot.
    void BuildSessionWithUi();
    /// The shipped game scene, loaded as the game loads it (every engine type, the animation kinds
    /// and the layer table registered first); manager and model are its own. False when it does
    /// not load.
    bool LoadGameScene();
    /// LoadGameScene, then on into the main menu: the soldier standing there, or nullptr.
    Player* LoadGameSceneToMenu();

    void Step(int frames = 1, float dt = 0.02f);
    /// Steps until the session is in state (false after maxFrames).
    bool RunUntil(GameStates state, int maxFrames = 600, float dt = 0.02f);
    /// From the start of the scene through StartPlay to the drawing phase (false when it is not reached).
    bool PlayToDraw();
    /// PlayToDraw, then the stroke completes and the stage ends won or lost; runs on to LevelResult.
    bool PlayToResult(bool win);
    /// The state-change stream's publications seen since the session was built.
    const std::vector<GameStates>& Published() const { return _published; }

    /// The component of type T on the object at path under the UI root ("Canvas/ResultScreen").
    template <class T>
    T* Ui(const std::string& path) {
        eng::GameObject* object = ui ? ui->Find(path) : nullptr;
        EXPECT_NE(object, nullptr) << "no UI object " << path;
        return object ? object->GetComponent<T>() : nullptr;
    }
    /// A real tap (down, then up a frame later) on the centre of the element's rect.
    void Tap(eng::Component& element);

    /// "screen/element" for each Click event, in order.
    std::vector<std::string> Clicks() const;
    /// The name of each Screen event, in order.
    std::vector<std::string> Screens() const;

    eng::AssetDatabase* assets = nullptr;
    RecordingAnalytics* analytics = nullptr;
    GameManagerConfig config;
    GameManager* manager = nullptr;
    GameModel* model = nullptr;
    eng::GameObject* ui = nullptr;

private:
    void RemovePrefs();

    std::unique_ptr<eng::Engine> _engine;
    std::filesystem::path _prefsPath;
    eng::SubscriptionGroup _subscriptions;
    std::vector<GameStates> _published;
};

}  // namespace game::testing
