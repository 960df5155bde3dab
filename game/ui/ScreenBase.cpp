/*
 * Drives a screen's visibility from the session's game state. OnCreate subscribes to state
 * changes, and OnGameStateChanged compares each state with the listed ones and calls OnShow or
 * OnHide, directly or after the backdrop fade. Two subscriptions hold the running work: _fadeDelay
 * is the waiting show, _fadeRoutine the alpha animation, and each can be stopped without the
 * other. OnShow and OnHide set _isActive and _isLocked together, while derived screens may also
 * lock on their own.
 */
#include "game/ui/ScreenBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void ScreenBase::Reflect(eng::Fields& f) {
    f("_screenName", _screenName);
    f("_root", _root);
    f("_showOnGameStates", _showOnGameStates);
    f("_useFade", _useFade);
    f("_fadeColor", _fadeColor);
    f("_fadeTime", _fadeTime);
    f("_unfadeTime", _unfadeTime);
}

// A derived OnCreate calls this first. When the session is already in a listed state and no fade
// delay applies, the virtual OnShow runs before this returns, so an override must not need
// anything the derived OnCreate sets up afterwards.
void ScreenBase::OnCreate() {
    if (_screenName.empty()) _screenName = GameObject().Name();
    if (eng::GameObject* root = _root.Get()) root->SetActive(false);
    GameManager* manager = Manager();
    if (eng::Canvas* canvas = eng::Canvas::RootCanvasOf(GameObject())) {
        _canvas.Reset(canvas);
        _canvasScaler.Reset(canvas->GameObject().GetComponent<eng::CanvasScaler>());
    }
    // Before the subscription, because Fade and FadeEnabled show nothing without the backdrop.
    if (_useFade) CreateBackdrop();
    if (!manager) return;
    manager->GameStateChangedAsObservable()
        .Subscribe([this](const GameStates& state) { OnGameStateChanged(state); })
        .AddTo(Subscriptions());
    // A screen made after the session started catches up with the state it is in.
    OnGameStateChanged(manager->GameState().Value());
}

void ScreenBase::OnDestroy() {
    // Both hold work that uses this object, so they must stop with it.
    _fadeDelay.Dispose();
    _fadeRoutine.Dispose();
}

GameManager* ScreenBase::Manager() {
    if (!_gameManager) _gameManager.Reset(GameManager::Instance());
    return _gameManager.Get();
}

bool ScreenBase::IsShownIn(GameStates state) const {
    return std::find(_showOnGameStates.begin(), _showOnGameStates.end(), state) != _showOnGameStates.end();
}

void ScreenBase::OnGameStateChanged(GameStates state) {
    // _prevGameState starts as None, so a first state of None is ignored like a repeat.
    if (state == _prevGameState) return;
    if (IsShownIn(state)) {
        // Going from one listed state to another leaves an active screen as it is.
        if (!_isActive) {
            if (_useFade && _fadeTime > 0) {
                Fade(_fadeTime, false);
                _fadeDelay = eng::Scheduler::Current().After(_fadeTime, eng::TimeClock::Unscaled, [this] {
                    // Dropped first, so ShowPending() is false by the time OnShow runs.
                    _fadeDelay.Dispose();
                    OnShow();
                });
            } else {
                if (_useFade) FadeEnabled(true);
                OnShow();
            }
        }
    } else {
        // Leaving the state before the delayed show came drops that show: the
        // screen must not appear in a state it does not list.
        const bool showWasPending = ShowPending();
        // ShowPending() had to be read first, as this clears it; a dropped show still needs its
        // backdrop faded back.
        _fadeDelay.Dispose();
        if (_isActive || showWasPending) {
            if (_useFade) Fade(_unfadeTime, true);
            if (_isActive) OnHide();
        }
    }
    _prevGameState = state;
}

void ScreenBase::OnShow() {
    _isActive = true;
    if (eng::GameObject* root = _root.Get()) root->SetActive(true);
    _isLocked = false;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TrackScreen(_screenName);
}

void ScreenBase::OnHide() {
    _isActive = false;
    _isLocked = true;
    if (eng::GameObject* root = _root.Get()) root->SetActive(false);
}

void ScreenBase::HideContent(bool hide) {
    OnContentHide(hide);
}

void ScreenBase::OnContentHide(bool isHide) {
    // Unhiding an inactive screen keeps its content off.
    if (eng::GameObject* root = _root.Get()) root->SetActive(!isHide && _isActive);
}

void ScreenBase::CreateBackdrop() {
    eng::GameObject* backdrop = eng::GameObject::Create("ScreenFade", &Transform());
    backdrop->Transform().SetSiblingIndex(0);  // behind the screen's content
    eng::RectTransform& rect = eng::RectTransform::Of(*backdrop);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    backdrop->AddComponent<eng::Image>()->SetColor(_fadeColor);
    eng::CanvasGroup* group = backdrop->AddComponent<eng::CanvasGroup>();
    group->SetAlpha(0);
    _fadeGroup.Reset(group);
    backdrop->SetActive(false);
}

void ScreenBase::SetBackdropAlpha(float alpha) {
    if (eng::CanvasGroup* group = _fadeGroup.Get()) group->SetAlpha(alpha);
}

void ScreenBase::Fade(float duration, bool inverceDuration) {
    // Stopped first so two routines never write the alpha by turns.
    _fadeRoutine.Dispose();
    if (!_fadeGroup) return;
    _fadeRoutine = eng::Scheduler::Current().Start(FadeRoutine(duration, inverceDuration));
}

eng::Routine ScreenBase::FadeRoutine(float duration, bool inverse) {
    eng::CanvasGroup* group = _fadeGroup.Get();
    if (!group) co_return;
    if (!inverse) group->GameObject().SetActive(true);
    float elapsed = 0;
    // A zero duration jumps to the end instead of dividing by it.
    while (duration > 0 && elapsed <= duration) {
        // With duration 0.25 and elapsed 0.1, t is 0.4: alpha 0.4 fading in, 0.6 fading back.
        const float t = eng::Mathf::Clamp01(elapsed / duration);
        SetBackdropAlpha(inverse ? 1 - t : t);
        elapsed += eng::Time::UnscaledDeltaTime();
        co_await eng::WaitFrames(1);
    }
    // The loop can end short of t = 1, so the final value is set exactly here.
    SetBackdropAlpha(inverse ? 0.f : 1.f);
    if (inverse) {
        if (eng::CanvasGroup* g = _fadeGroup.Get()) g->GameObject().SetActive(false);
    }
}

void ScreenBase::FadeCancel() {
    // The backdrop keeps its current alpha, and a pending show still comes.
    _fadeRoutine.Dispose();
}

void ScreenBase::FadeEnabled(bool enabled) {
    _fadeRoutine.Dispose();
    eng::CanvasGroup* group = _fadeGroup.Get();
    if (!group) return;
    group->GameObject().SetActive(enabled);
    group->SetAlpha(enabled ? 1.f : 0.f);
}

}  // namespace game
