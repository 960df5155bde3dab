/*
 * Turns the session's finish result into a win or lose view and passes the player's choice to the
 * game manager. OnCreate wires the buttons once; ScreenBase decides when OnShow runs. OnShow reads
 * the result afresh, and its base call clears the lock that the button handlers set.
 */
#include "game/ui/ResultScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundManager.h"

namespace game {

void ResultScreen::Reflect(eng::Fields& f) {
    ScreenBase::Reflect(f);
    f("_winRoot", _winRoot);
    f("_loseRoot", _loseRoot);
    f("_menuButton", _menuButton);
    f("_continueButton", _continueButton);
    f("_restartButton", _restartButton);
    f("_reviveButton", _reviveButton);
    f("_winSound", _winSound);
    f("_loseSound", _loseSound);
}

void ResultScreen::OnCreate() {
    ScreenBase::OnCreate();
    if (eng::Button* menu = _menuButton.Get())
        menu->OnClick().Subscribe([this] { OnMenuPressed(); }).AddTo(Subscriptions());
    if (eng::Button* next = _continueButton.Get())
        next->OnClick().Subscribe([this] { OnContinuePressed(); }).AddTo(Subscriptions());
    // Restart shares the continue handler, so the manager gets ContinuePlay after a loss as well.
    if (eng::Button* restart = _restartButton.Get())
        restart->OnClick().Subscribe([this] { OnContinuePressed(); }).AddTo(Subscriptions());
}

void ResultScreen::OnContinuePressed() {
    if (!_isActive || _isLocked) return;
    // Locked before the manager is called, so a tap during or after that call meets the guard
    // above.
    SetLocked(true);
    if (GameManager* manager = Manager()) manager->ContinuePlay();
}

void ResultScreen::OnMenuPressed() {
    // The same guard as continue: a double tap, or a tap after continue, starts nothing more.
    if (!_isActive || _isLocked) return;
    SetLocked(true);
    if (GameManager* manager = Manager()) manager->GoToMainMenu();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->TrackClick(ScreenName(), "MenuButton");
}

void ResultScreen::OnShow() {
    const GameManager* manager = Manager();
    // Without a manager the screen falls back to the win look.
    _isWin = !manager || CountsAsWin(manager->LevelFinishResultValue().Value());
    if (eng::GameObject* win = _winRoot.Get()) win->SetActive(_isWin);
    if (eng::GameObject* lose = _loseRoot.Get()) lose->SetActive(!_isWin);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(_isWin ? _winSound : _loseSound);
    // Last, so the right root is already chosen when the base turns the content on.
    ScreenBase::OnShow();
}

}  // namespace game
