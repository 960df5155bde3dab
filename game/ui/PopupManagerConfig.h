// The popup templates the popup manager may build, and which popup each
// main-menu state opens.
#pragma once

#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/ui/MainMenuStates.h"

namespace game {

struct MenuStatePopupConfig {
    MainMenuStates State = MainMenuStates::None;
    eng::AssetRef<eng::GameObject> Popup;  ///< A popup template (its root holds a PopupBase).

    void Reflect(eng::Fields& f) {
        f("State", State);
        f("Popup", Popup);
    }
};

struct PopupManagerConfig {
    std::vector<eng::AssetRef<eng::GameObject>> PopupTemplates;
    std::vector<MenuStatePopupConfig> StatePopups;

    void Reflect(eng::Fields& f) {
        f("PopupTemplates", PopupTemplates);
        f("StatePopups", StatePopups);
    }
};

}  // namespace game
