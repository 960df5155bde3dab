// A controller for weapons that fire in a spread on their own terms; it adds
// nothing to the base controller and exists so templates can name it.
#pragma once

#include "game/combat/controllers/WeaponController.h"

namespace game {

class SpreadWeaponController : public WeaponController {};

}  // namespace game
