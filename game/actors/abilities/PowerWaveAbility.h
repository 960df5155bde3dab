// The soldier's power wave: a ring of force released around him by a tap,
// hitting every target in range with the charge his hits stored.
#pragma once

#include "game/actors/abilities/AbilityBase.h"

namespace game {

class PowerWaveAbility : public AbilityBase {};

}  // namespace game
