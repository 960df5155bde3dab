#include "game/input/AutoplayBot.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/RateUsPopup.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/input/FinishStroke.h"

namespace game {

void AutoplayBot::Configure(const Settings& settings) {
    _settings = settings;
    if (!(_settings.fingerSpeed > 0)) _settings.fingerSpeed = 12.0f;
    if (!(_settings.eventInterval > 0)) _settings.eventInterval = 1 / 60.0f;
    if (_settings.maxLosses < 1) _settings.maxLosses = 1;
    if (!(_settings.drawTimeout > 0)) _settings.drawTimeout = 60;
}

GameManager* AutoplayBot::Manager() {
    if (!_manager) {
        eng::Engine* engine = eng::Engine::Current();
        GameManager* found = engine ? engine->ActiveScene().FindObjectOfType<GameManager>() : nullptr;
        if (!found) return nullptr;
        _manager.Reset(found);
        _levelCompleted =
            found->OnLevelCompletedAsObservable().Subscribe([this](const LevelData&) { ++_levelsWon; });
        _levelStarted =
            found->OnLevelStartedAsObservable().Subscribe([this](const LevelData& level) { _level = level; });
        _levelFailed = found->OnLevelFailedAsObservable().Subscribe(
            [this](const LevelData& level) { OnLevelFailed(level); });
        _state = GameStates::None;
    }
    return _manager.Get();
}

void AutoplayBot::SceneUnloading() {
    _levelCompleted.Dispose();
    _levelFailed.Dispose();
    _levelStarted.Dispose();
    _manager.Reset();
}

void AutoplayBot::OnStateEntered(GameStates state) {
    _state = state;
    _nextActionAt = eng::Time::UnscaledTime() + _settings.settleDelay;
    if (state == GameStates::Draw) _drawSince = eng::Time::UnscaledTime();
}

std::string AutoplayBot::LevelLabel(const LevelData& level) {
    return "level " + std::to_string(level.LevelNum) + " (" + level.LevelName + ")";
}

void AutoplayBot::OnLevelFailed(const LevelData& level) {
    const std::string key = LevelLabel(level);
    const int losses = ++_losses[key];
    if (losses >= _settings.maxLosses) GiveUp(key + " lost " + std::to_string(losses) + " times");
}

void AutoplayBot::GiveUp(const std::string& reason) {
    if (_gaveUp) return;
    _gaveUp = reason;
    eng::Log::Error("AutoplayBot: giving up: " + reason);
    if (eng::Engine* engine = eng::Engine::Current()) engine->Quit();
}

void AutoplayBot::AfterUpdate() {
    GameManager* manager = Manager();
    if (!manager) return;
    const GameStates state = manager->GameState().Value();
    if (state != _state) OnStateEntered(state);
    if (_gaveUp) return;
    const double now = eng::Time::UnscaledTime();
    if (state == GameStates::Draw && now - _drawSince > _settings.drawTimeout) {
        GiveUp(LevelLabel(_level) + ": no stroke reached the finish in " +
               std::to_string(static_cast<int>(_settings.drawTimeout)) + " s of game time");
        return;
    }
    if (now < _nextActionAt || manager->TransitionPending()) return;
    eng::InputSystem* input = eng::Input::System();
    if (!input || input->Scripted().PendingCount() > 0) return;  // the finger is still busy

    // A prompt or an advertisement over the game takes the finger first, as it would a person's.
    if (DismissOverlays()) {
        _nextActionAt = now + _settings.settleDelay;
        return;
    }
    bool acted = false;
    switch (state) {
        case GameStates::MainMenu:
            acted = PressButton({_settings.startButton});
            break;
        case GameStates::Draw:
            acted = DrawPathToFinish();
            break;
        case GameStates::LevelResult:
            if (_settings.levels > 0 && _levelsWon >= _settings.levels) {
                eng::Log::Info("AutoplayBot: " + std::to_string(_levelsWon) + " levels won; quitting");
                if (eng::Engine* engine = eng::Engine::Current()) engine->Quit();
                return;
            }
            acted = PressButton(_settings.continueButtons);
            break;
        default:
            break;
    }
    // Whether or not it worked, look again a little later: a press may land on a screen still
    // fading in, and a stroke may miss.
    _nextActionAt = now + (acted ? _settings.retryDelay : _settings.settleDelay);
}

bool AutoplayBot::Tap(const eng::Button* button) {
    eng::InputSystem* input = eng::Input::System();
    if (!input || !button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    const eng::Rect rect = eng::RectTransform::Of(button->GameObject()).ScreenRect();
    input->Scripted().Tap(_settings.fingerId, rect.Center());
    return true;
}

bool AutoplayBot::DismissOverlays() {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return false;
    const eng::Scene& scene = engine->ActiveScene();
    if (const eng::RateUsPopup* rateUs = scene.FindObjectOfType<eng::RateUsPopup>()) {
        if (Tap(rateUs->LaterButton())) return true;
    }
    if (const eng::AdOverlay* ad = scene.FindObjectOfType<eng::AdOverlay>()) {
        if (Tap(ad->CloseButton())) return true;
    }
    return false;
}

bool AutoplayBot::PressButton(const std::vector<std::string>& names) {
    eng::Engine* engine = eng::Engine::Current();
    if (!engine) return false;
    for (eng::Button* button : engine->ActiveScene().FindObjectsOfType<eng::Button>()) {
        const std::string& name = button->GameObject().Name();
        if (std::find(names.begin(), names.end(), name) == names.end()) continue;
        if (Tap(button)) return true;
    }
    return false;
}

bool AutoplayBot::DrawPathToFinish() {
    GameManager* manager = Manager();
    eng::InputSystem* input = eng::Input::System();
    if (!manager || !input) return false;
    const FinishStroke::Stroke stroke =
        FinishStroke::FromSoldier(*manager, _settings.fingerSpeed * _settings.eventInterval);
    if (stroke.points.size() < 2) return false;
    input->Scripted().Drag(_settings.fingerId, stroke.points);
    ++_strokes;
    eng::Log::Info("AutoplayBot: stroke " + std::to_string(_strokes) + " of " +
                   std::to_string(stroke.points.size()) + " finger events along " +
                   std::to_string(stroke.corners) + " path corners");
    return true;
}

}  // namespace game
