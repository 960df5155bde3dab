// A plain fighting enemy; a type of its own for templates.
#pragma once

#include "game/ai/EnemyBase.h"

namespace game {

class Enemy : public EnemyBase {};

}  // namespace game
