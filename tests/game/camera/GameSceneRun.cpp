/*
 * Runs the real GameScene inside a test process: it brings up the engine, settings, services and
 * assets, loads the scene, then advances it in fixed frames of 1/60 s. Start has to succeed before
 * the other calls, because they go straight through the engine it creates. The destructor undoes
 * the whole setup, including the process-wide settings and services.
 */
#include "tests/game/camera/GameSceneRun.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"

namespace game::testing {

bool GameSceneRun::Start(const std::string& level, eng::Vector2Int screen, bool window) {
    RegisterEngineTypes();
    RegisterGameTypes();
    _engine = std::make_unique<eng::Engine>(eng::Engine::Options{!window, 0});
    eng::Prefs::Open(_dir.Path() / eng::Prefs::kFileName);
    eng::Services::StartLocal(_dir.Path(), "");
    auto& assets = _engine->GetSystem<eng::AssetDatabase>();
    assets.SetRoot(PATHSTRIKE_ASSETS_DIR);
    eng::RegisterAnimationKinds(assets);
    eng::RegisterSoundKind(assets);
    GameLayers::Install(assets);
    auto* config = assets.Get<GameManagerConfig>("configs/GameManagerConfig");
    if (!config) return false;
    // The override is set before the scene loads at the end of Start. A level of "Demo" becomes
    // levels/Demo.json under the assets folder.
    config->SetChunkOverride(std::string(PATHSTRIKE_ASSETS_DIR) + "/levels/" + level + ".json");
    if (window) {
        auto& ui = _engine->GetSystem<eng::UiSystem>();
        auto& render = _engine->GetSystem<eng::RenderSystem>();
        eng::WindowSettings settings;
        settings.width = screen.x;
        settings.height = screen.y;
        settings.resizable = false;
        settings.vsync = false;
        if (!render.OpenWindow(settings)) return false;
        render.SetDrawOnDemand(true);  // only the shot frames are read
        _overlay = eng::ConnectUiOverlay(render, ui);
    } else {
        eng::Input::System()->SetVirtualScreen(screen);
    }
    return eng::SceneManager::LoadScene(*_engine, assets, "GameScene");
}

GameSceneRun::~GameSceneRun() {
    // Without a call to Start there is no engine and nothing to undo; a Start that failed later
    // still gets the full teardown.
    if (!_engine) return;
    // The overlay ties the render and UI systems together, so it goes while the engine still owns
    // them, and the scene's objects go before the engine does.
    _overlay.Dispose();
    _engine->ActiveScene().DestroyAll();
    _engine.reset();
    eng::Services::Shutdown();
    eng::Prefs::Close();
}

bool GameSceneRun::RunUntil(GameStates state, int maxFrames) {
    // The state is read before each frame, so a session already there returns true without time
    // passing. A manager that does not exist yet just counts as not there.
    for (int i = 0; i < maxFrames; ++i) {
        GameManager* manager = GameManager::Instance();
        if (manager && manager->GameState().Value() == state) return true;
        _engine->StepFrame(1 / 60.f);
    }
    return false;
}

void GameSceneRun::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        _engine->StepFrame(1 / 60.f);
}

eng::Rect GameSceneRun::UiRect(const std::string& path) const {
    // A hidden match under one root does not stop the search; the next root is still tried.
    for (const auto& root : _engine->ActiveScene().Roots()) {
        eng::GameObject* found = root->Find("Canvas/" + path);
        if (found && found->ActiveInHierarchy()) return eng::RectTransform::Of(*found).ScreenRect();
    }
    return {};
}

void GameSceneRun::Screenshot(const std::string& file) {
    _engine->GetSystem<eng::RenderSystem>().RequestScreenshot(file);
    _engine->StepFrame(1 / 60.f);
}

}  // namespace game::testing
