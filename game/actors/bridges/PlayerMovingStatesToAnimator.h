// Writes the current player's moving state into an integer parameter.
#pragma once

#include "game/actors/bridges/PlayerParamsToAnimator.h"

namespace game {

class PlayerMovingStatesToAnimator : public PlayerParamsToAnimator {
protected:
    void Follow(Player* player, eng::SubscriptionGroup& subscriptions) override;
};

}  // namespace game
