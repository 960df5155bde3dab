// The worker of a final kill: it only marks how long the moment lasts; the
// event cameras and the HUD do the showing.
#pragma once

#include "game/combat/events/GameEventWorkerBase.h"

namespace game {

class FinalKillGameEventWorker final : public GameEventWorkerBase {};

}  // namespace game
