// Writes the main-menu state (None 0, Main 1, Guns 2, Map 3, GearHead 4, GearBack 5, Squad 6)
// into an integer parameter, so the menu's scenery can follow the open part of the menu.
#pragma once

#include "engine/core/Ref.h"
#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class MainMenuManager;

class MainMenuStatesToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;

private:
    eng::Ref<MainMenuManager> _mainMenuManager;
};

}  // namespace game
