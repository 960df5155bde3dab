/*
 * Passes a requested menu state on to the scene's menu manager. The number form checks the range
 * first and then takes the same path.
 */
#include "game/ui/MainMenuStateSwitcher.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "game/ui/MainMenuManager.h"

namespace game {

void MainMenuStateSwitcher::SwitchToState(MainMenuStates state) {
    // Searched again as long as the Ref is empty, so a manager that appears later is still found.
    if (!_mainMenuManager) {
        if (eng::Engine* engine = eng::Engine::Current())
            _mainMenuManager.Reset(engine->ActiveScene().FindObjectOfType<MainMenuManager>(true));
    }
    if (MainMenuManager* manager = _mainMenuManager.Get()) manager->SwitchToState(state);
}

void MainMenuStateSwitcher::SwitchToStateNumber(int state) {
    // Relies on the enum running without gaps from None (0) to Squad (6): -1 and 7 are refused. A
    // state added after Squad needs a new upper bound.
    if (state < static_cast<int>(MainMenuStates::None) || state > static_cast<int>(MainMenuStates::Squad)) {
        eng::Fail("MainMenuStateSwitcher '" + GameObject().Name() + "'",
                  "no menu state " + std::to_string(state), "the menu stays as it is");
        return;
    }
    SwitchToState(static_cast<MainMenuStates>(state));
}

}  // namespace game
