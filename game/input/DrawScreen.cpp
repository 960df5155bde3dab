/*
 * Wires the menu button to leave for the main menu and report the click, and keeps a set of scene
 * objects alive for as long as the screen exists.
 */
#include "game/input/DrawScreen.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsManager.h"

namespace game {

void DrawScreen::OnCreate() {
    ScreenBase::OnCreate();
    if (eng::Button* button = _menuButton.Get()) {
        button->OnClick()
            .Subscribe([this] {
                if (GameManager* manager = GameManager::Instance()) manager->GoToMainMenu();
                if (AnalyticsManager* analytics = AnalyticsManager::Instance())
                    analytics->TrackClick(ScreenName(), "MenuButton");
            })
            .AddTo(Subscriptions());
    }
    if (eng::GameObject* drawersTemplate = _drawersTemplate.Get()) {
        // Created without a parent, so it is not part of the screen's own hierarchy; OnDestroy
        // therefore has to destroy it explicitly.
        _drawers.Reset(eng::Instantiate(*drawersTemplate, nullptr));
    }
}

void DrawScreen::OnDestroy() {
    eng::Destroy(_drawers.Get());
    ScreenBase::OnDestroy();
}

void DrawScreen::Reflect(eng::Fields& f) {
    ScreenBase::Reflect(f);
    f("_menuButton", _menuButton);
    f("_drawersTemplate", _drawersTemplate);
}

}  // namespace game
