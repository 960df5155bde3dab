/*
 * Gives each test an engine, headless by default, with scratch settings and recorded analytics,
 * and helpers that bring a session to a wanted state. A builder such as BuildSession or
 * LoadGameScene must succeed before RunUntil or the Play helpers, because these use manager
 * without a check. What the game did is read back two ways: from state changes collected by the
 * subscription made in BuildSession, and from the events held by the recording service.
 */
#include "UiSceneFixture.h"

#include "game/actors/Player.h"

#include "GameSceneTypes.h"
#include "engine/assets/SceneManager.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SoundSynth.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/joystick/JoystickTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Services.h"
#include "engine/spline/SplineTypes.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/services/AnalyticsManager.h"

namespace game::testing {

// Returns the first value stored under key; an absent key gives an empty string, the same as a
// value stored empty.
std::string RecordingAnalytics::Event::Param(const std::string& key) const {
    for (const auto& [k, v] : params) {
        if (k == key) return v;
    }
    return {};
}

void UiSceneTest::SetUp() {
    eng::RegisterAssetTypes();
    eng::RegisterAudioTypes();
    eng::RegisterRenderTypes();
    eng::RegisterSplineTypes();  // ropes are laid along curves
    eng::RegisterTweenTypes();
    eng::RegisterUiTypes();
    eng::RegisterJoystickTypes();  // the seat controls carry a stick
    RegisterGameTypes();
    _engine = std::make_unique<eng::Engine>(eng::Engine::Options{Headless(), 1});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test gets its own settings file, so stored values do not leak between tests.
    // Toggles/SettingsToggleTest becomes Toggles_SettingsToggleTest, since a slash would make the
    // name a path into another directory.
    std::string name = std::string("pathstrike_ui_") + info->test_suite_name() + "_" + info->name() + ".db";
    for (char& c : name) {
        if (c == '/') c = '_';  // parameterised tests are named Suite/Name/0
    }
    _prefsPath = std::filesystem::temp_directory_path() / name;
    RemovePrefs();
    eng::Prefs::Open(_prefsPath);
    auto recording = std::make_unique<RecordingAnalytics>();
    // Services takes ownership on the next line; this raw pointer stays usable for the tests until
    // Shutdown in TearDown.
    analytics = recording.get();
    eng::Services::SetAnalytics(std::move(recording));
    assets = &_engine->GetSystem<eng::AssetDatabase>();
    assets->SetRoot(PATHSTRIKE_ASSETS_DIR);
    eng::RegisterSoundKind(*assets);
    eng::Input::System()->SetVirtualScreen({540, 960});
}

void UiSceneTest::TearDown() {
    // The order matters: the subscription captures this fixture, so it is dropped first; the
    // scene's objects are destroyed while the services and the engine still exist; the settings
    // file is closed before it is deleted.
    _subscriptions.Clear();
    if (!_engine) return;  // skipped before set-up
    _engine->ActiveScene().DestroyAll();
    eng::Services::Shutdown();
    _engine.reset();
    eng::Prefs::Close();
    RemovePrefs();
}

void UiSceneTest::RemovePrefs() {
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(_prefsPath.string() + suffix);
}

void UiSceneTest::BuildSession() {
    if (config._settingPresets.empty()) config._settingPresets.emplace_back();
    eng::GameObject::Create("GameModel")->AddComponent<GameModel>();
    eng::GameObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    auto holder = eng::GameObject::CreateDetached("GameManager");
    manager = holder->AddComponent<GameManager>();
    SetField(*manager, "Config", eng::AssetRef<GameManagerConfig>("test", &config));
    _engine->ActiveScene().AddRoot(std::move(holder));
    model = GameModel::Instance();
    // Subscribed once the manager is in the scene, so Published() holds only what the stream
    // delivers from here on. LoadGameScene makes no such subscription.
    manager->GameStateChangedAsObservable()
        .Subscribe([this](const GameStates& s) { _published.push_back(s); })
        .AddTo(_subscriptions);
}

void UiSceneTest::BuildSessionWithUi() {
    BuildSession();
    eng::GameObject* prototype = assets->GetTemplate("templates/ui/UIRoot");
    // A failed ASSERT_NE leaves only this helper and the calling test carries on; ui is then still
    // null, which Ui() reports as a missing object.
    ASSERT_NE(prototype, nullptr);
    ui = eng::Instantiate(*prototype);
    ASSERT_NE(ui, nullptr);
}

bool UiSceneTest::LoadGameScene() {
    RegisterGameSceneTypes(*assets);
    if (!eng::SceneManager::LoadScene(*_engine, *assets, "GameScene")) return false;
    Step();
    manager = GameManager::Instance();
    model = GameModel::Instance();
    return manager != nullptr && model != nullptr;
}

Player* UiSceneTest::LoadGameSceneToMenu() {
    if (!LoadGameScene() || !RunUntil(GameStates::MainMenu, 600, 1.f / 60.f)) return nullptr;
    return manager->CurrentPlayer().Value().Get();
}

void UiSceneTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        _engine->StepFrame(dt);
}

bool UiSceneTest::RunUntil(GameStates state, int maxFrames, float dt) {
    // The state is checked before each frame, so one already reached costs no frame, but one
    // entered and left within a single frame is missed. The defaults allow 600 frames of 0.02, or
    // 12 seconds of game time.
    for (int i = 0; i < maxFrames; ++i) {
        if (manager->GameState().Value() == state) return true;
        _engine->StepFrame(dt);
    }
    return manager->GameState().Value() == state;
}

bool UiSceneTest::PlayToDraw() {
    if (!RunUntil(GameStates::MainMenu)) return false;
    manager->StartPlay();
    return RunUntil(GameStates::Draw);
}

bool UiSceneTest::PlayToResult(bool win) {
    if (!PlayToDraw()) return false;
    manager->OnDrawComplete();
    manager->CompleteStage(win);
    return RunUntil(GameStates::LevelResult);
}

void UiSceneTest::Tap(eng::Component& element) {
    const eng::Rect r = eng::RectTransform::Of(element.GameObject()).ScreenRect();
    const eng::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    eng::Input::System()->Scripted().Tap(0, centre);
    Step(2);
}

std::vector<std::string> UiSceneTest::Clicks() const {
    std::vector<std::string> clicks;
    for (const auto& e : analytics->events) {
        // A click lacking one of the parameters is still listed, with that side of the slash
        // empty.
        if (e.name == "Click") clicks.push_back(e.Param("screenName") + "/" + e.Param("elementName"));
    }
    return clicks;
}

std::vector<std::string> UiSceneTest::Screens() const {
    std::vector<std::string> screens;
    for (const auto& e : analytics->events) {
        if (e.name == "Screen") screens.push_back(e.Param("name"));
    }
    return screens;
}

}  // namespace game::testing
