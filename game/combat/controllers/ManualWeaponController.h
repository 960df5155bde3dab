// A controller without a target search: a turret AI state or a seat drives
// its attacking state and aim, and it tells whether a weapon is present.
#pragma once

#include "game/combat/controllers/WeaponController.h"

namespace game {

class ManualWeaponController : public WeaponController {};

}  // namespace game
