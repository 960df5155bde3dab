/*
 * Carries a popup through opening, delayed closing and teardown. A close press marks the popup as
 * closing, waits out any delay and asks the popup manager to close this very popup; the manager
 * then calls Close, which runs the close actions and hides the visual root.
 */
#include "game/ui/PopupBase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/PopupManager.h"

namespace game {

void PopupBase::Reflect(eng::Fields& f) {
    f("_popupName", _popupName);
    f("_closeButton", _closeButton);
    f("_visualRoot", _visualRoot);
    f("_delayBeforeClosing", _delayBeforeClosing);
    f("_actionsOnClose", static_cast<std::vector<eng::EventBinding>&>(_actionsOnClose));
}

void PopupBase::OnCreate() {
    if (_popupName.empty()) _popupName = GameObject().Name();
    Manager();
    GetPopupManager();
    if (eng::Button* button = _closeButton.Get()) {
        button->OnClick().Subscribe([this] { OnClosePressed(); }).AddTo(Subscriptions());
    }
}

void PopupBase::OnDestroy() {
    // The delayed close captures this, so it must not outlive the popup.
    _closeDelay.Dispose();
    Subscriptions().Clear();
}

GameManager* PopupBase::Manager() {
    if (!_gameManager) _gameManager.Reset(GameManager::Instance());
    return _gameManager.Get();
}

PopupManager* PopupBase::GetPopupManager() {
    // A manager among the parents wins; the scene-wide search is the fallback. The result is kept
    // until its Ref empties.
    if (!_popupManager) _popupManager.Reset(GameObject().GetComponentInParent<PopupManager>(true));
    if (!_popupManager) {
        if (eng::Engine* engine = eng::Engine::Current())
            _popupManager.Reset(engine->ActiveScene().FindObjectOfType<PopupManager>(true));
    }
    return _popupManager.Get();
}

void PopupBase::Open() {
    _isOpened = true;
    if (eng::GameObject* root = _visualRoot.Get()) root->SetActive(true);
    OnOpened();
}

void PopupBase::OnOpened() {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->TrackScreen(_popupName);
}

void PopupBase::AddInCloseAction(std::function<void()> action) {
    if (action) _codeActionsOnClose.push_back(std::move(action));
}

void PopupBase::OnClosePressed() {
    // Further presses during the delay are ignored, so one close is scheduled and the delay does
    // not restart.
    if (_isClosing) return;
    _isClosing = true;
    // The popup closes itself, wherever it is in the stack by then: a popup
    // opened above it during the delay must not be the one that goes.
    auto closeThis = [this] {
        if (PopupManager* manager = GetPopupManager()) {
            manager->ClosePopup(*this);
        } else {
            // Close only hides the popup; destroying it is the manager's part, so here the object
            // remains.
            Close();
        }
    };
    if (_delayBeforeClosing > 0) {
        _closeDelay = eng::Scheduler::Current().After(_delayBeforeClosing, closeThis);
    } else {
        closeThis();
    }
}

void PopupBase::Close() {
    // A direct Close during the delay cancels the pending one, which would otherwise close a
    // second time.
    _closeDelay.Dispose();
    OnClosing();
    // Both flags are reset before the actions run, so an action already sees this popup as not
    // open.
    _isOpened = false;
    _isClosing = false;
    _actionsOnClose.Invoke();
    // Copied: an action may add another.
    const std::vector<std::function<void()>> actions = _codeActionsOnClose;
    // The member list is not emptied: its actions would run again at another Close, and one added
    // during this loop waits until then.
    for (const auto& action : actions)
        action();
    if (eng::GameObject* root = _visualRoot.Get()) root->SetActive(false);
}

}  // namespace game
