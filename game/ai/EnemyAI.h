// The state machine of an enemy; a separate type for templates.
#pragma once

#include "game/ai/ActorAI.h"

namespace game {

class EnemyAI : public ActorAI {};

}  // namespace game
