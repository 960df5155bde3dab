#pragma once

namespace game {

/// Target choice, the weapon controllers and the HUD targets.
void RegisterCombatTypes();

}  // namespace game
