// What menu buttons call (an authored click binding) to switch the main-menu
// state, e.g. the guns button to Guns, or a menu popup's close action back to Main.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/MainMenuStates.h"

namespace game {

class MainMenuManager;

class MainMenuStateSwitcher : public eng::Component {
public:
    /// Forwards to the menu manager when there is one.
    void SwitchToState(MainMenuStates state);
    /// The bindable form: the state's number (an unknown number is logged and ignored).
    void SwitchToStateNumber(int state);

private:
    eng::Ref<MainMenuManager> _mainMenuManager;
};

}  // namespace game
