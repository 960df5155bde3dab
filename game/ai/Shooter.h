// An enemy that shoots from range; a type of its own for templates.
#pragma once

#include "game/ai/EnemyBase.h"

namespace game {

class Shooter : public EnemyBase {};

}  // namespace game
