// A breakable hazard (spikes, a swinging ram): its damagers hurt whatever
// stands in them for as long as it is intact.
#pragma once

#include "game/world/breakables/BreakableLevelObject.h"

namespace game {

class Trap : public BreakableLevelObject {};

}  // namespace game
