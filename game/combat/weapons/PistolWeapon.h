// A Pistol as the weapon HUD and the shop know it; it fires like every ranged weapon
// (the authored weapon class tells the animations apart).
#pragma once

#include "game/combat/weapons/WeaponBase.h"

namespace game {

class PistolWeapon : public WeaponBase {};

}  // namespace game
