// A boss enemy; a type of its own for templates (its spawner is the chunk's goal).
#pragma once

#include "game/ai/EnemyBase.h"

namespace game {

class Boss : public EnemyBase {};

}  // namespace game
