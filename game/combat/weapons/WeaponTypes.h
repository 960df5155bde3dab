// Registers the weapon, missile and effect components with the type registry,
// so templates can name them.
#pragma once

namespace game {

void RegisterWeaponTypes();

}  // namespace game
