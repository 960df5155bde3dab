/*
 * Runs the main menu screen: finds the menu and popup managers, wires the buttons and decides when
 * the content shows. That depends on two inputs, _isActive and the last menu state; OnShow, OnHide
 * and the state callback all end in ApplyContentVisibility, which combines them. Start goes to the
 * game manager and settings opens a popup, while the guns and skins buttons are only shown or
 * hidden here.
 */
#include "game/ui/MainMenuScreen.h"

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/diagnostics/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GameManagerConfig.h"
#include "game/core/GameModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/LevelLabels.h"
#include "game/ui/MainMenuManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"

namespace game {

void MainMenuScreen::Reflect(eng::Fields& f) {
    ScreenBase::Reflect(f);
    f("_startButton", _startButton);
    f("_settingsButton", _settingsButton);
    f("_gunsButton", _gunsButton);
    f("_skinsButton", _skinsButton);
    f("_levelLabel", _levelLabel);
}

void MainMenuScreen::OnCreate() {
    ScreenBase::OnCreate();
    if (eng::Engine* engine = eng::Engine::Current())
        _mainMenuManager.Reset(engine->ActiveScene().FindObjectOfType<MainMenuManager>(true));
    if (UIManager* ui = UIManager::Instance()) _popupManager.Reset(ui->GetPopupManager());

    // Without a menu manager nothing subscribes, and _menuState stays None, which keeps the
    // content hidden, until something calls OnMainMenuStateChanged.
    if (MainMenuManager* menu = _mainMenuManager.Get()) {
        menu->State()
            .Subscribe([this](const MainMenuStates& state) { OnMainMenuStateChanged(state); })
            .AddTo(Subscriptions());
    }
    if (eng::Button* start = _startButton.Get()) {
        start->OnClick()
            .Subscribe([this] {
                if (GameManager* manager = Manager()) manager->StartPlay();
            })
            .AddTo(Subscriptions());
    }
    if (eng::Button* settings = _settingsButton.Get()) {
        settings->OnClick().Subscribe([this] { OnSettingsPressed(); }).AddTo(Subscriptions());
    }
    // The skins shop is a shop like the guns: both show only while the shop is switched on.
    for (eng::Button* shop : {_gunsButton.Get(), _skinsButton.Get()})
        if (shop) shop->GameObject().SetActive(GameManagerConfig::IsShopEnabled());
    // The default formatter would give the bare number: for stored progress 4 this label reads
    // "LEVEL 5", not "5".
    BindProgressLabel(_levelLabel, Subscriptions(), FormatLevelTitle);
}

// The popup, the click sound and the analytics report are independent: a missing service skips its
// own step and the others still run.
void MainMenuScreen::OnSettingsPressed() {
    if (PopupManager* popups = _popupManager.Get()) popups->ShowPopup<SettingsPopup>();
    if (SoundManager* sound = SoundManager::Instance()) {
        if (const SoundConfig* config = sound->GetConfig())
            sound->PlaySound(config->GameClipNames.ButtonClick);
    }
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->TrackClick(ScreenName(), "SettingsButton");
}

void MainMenuScreen::OnShow() {
    ScreenBase::OnShow();
    ApplyContentVisibility();
    // The start-up benchmark stops its clock here: from now on the player can press Start. The
    // wall clock (seconds since the epoch) lets a script compare it with the moment it launched us.
    static bool interactiveRecorded = false;
    // The flag is static, so the moment is recorded once per process, whichever instance shows
    // first. It stays unset while the trace is closed, so a later show can still record it.
    if (!interactiveRecorded && eng::Trace::IsOpen()) {
        interactiveRecorded = true;
        const std::chrono::duration<double> wall = std::chrono::system_clock::now().time_since_epoch();
        eng::Trace::Record("interactive", eng::Trace::MeasuresTimings()
                                              ? nlohmann::json{{"wall", wall.count()}}
                                              : nlohmann::json::object());
    }
}

void MainMenuScreen::OnHide() {
    ScreenBase::OnHide();
    ApplyContentVisibility();
}

void MainMenuScreen::OnMainMenuStateChanged(MainMenuStates menuState) {
    // Kept even while the screen is inactive, so that the next OnShow applies the state reached in
    // the meantime.
    _menuState = menuState;
    ApplyContentVisibility();
}

void MainMenuScreen::ApplyContentVisibility() {
    // Both conditions must hold: an active screen in state Guns hides its content, and a return to
    // Main shows it again.
    if (eng::GameObject* root = Root()) root->SetActive(_isActive && _menuState == MainMenuStates::Main);
}

}  // namespace game
