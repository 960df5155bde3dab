// The main screen of the menu: start, settings and guns (the shop, shown only
// when the remote switch enables it). Its content shows exactly while the
// screen is active and the menu state is Main.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/MainMenuStates.h"
#include "game/ui/ScreenBase.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class MainMenuManager;
class PopupManager;

class MainMenuScreen : public ScreenBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;
    void OnShow() override;
    void OnHide() override;

    void OnMainMenuStateChanged(MainMenuStates menuState);

private:
    void OnSettingsPressed();
    void ApplyContentVisibility();

    eng::Ref<eng::Button> _startButton;
    eng::Ref<eng::Button> _settingsButton;  ///< Optional.
    eng::Ref<eng::Button> _gunsButton;
    eng::Ref<eng::Button> _skinsButton;  ///< Optional: opens the skins shop.
    eng::Ref<eng::Text> _levelLabel;     ///< Optional: "LEVEL n" for the level the start button plays.
    eng::Ref<MainMenuManager> _mainMenuManager;
    eng::Ref<PopupManager> _popupManager;
    MainMenuStates _menuState = MainMenuStates::None;
};

}  // namespace game
