#pragma once

namespace game {

/// Screens, popups, the fade screen and the UI manager.
void RegisterUiTypes();

}  // namespace game
