// The main-menu state machine: Main while the session is in the main menu,
// None otherwise, and whatever menu buttons switch to in between (each state
// but Main opens its popup through the popup manager).
#pragma once

#include "engine/core/Component.h"
#include "engine/rx/ObservableValue.h"
#include "game/ui/MainMenuStates.h"

namespace game {

class MainMenuManager : public eng::Component {
public:
    void OnCreate() override;

    const eng::ReadOnlyObservableValue<MainMenuStates>& State() const { return _state; }
    /// Switching to the current state notifies nobody.
    void SwitchToState(MainMenuStates state) { _state.SetValue(state); }

private:
    eng::ObservableValue<MainMenuStates> _state{MainMenuStates::None};
};

}  // namespace game
