// The holder of the goal counters on a screen; the counters bind themselves.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GameObjectivesUI final : public eng::Component {};

}  // namespace game
