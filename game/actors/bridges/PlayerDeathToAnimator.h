// Writes the current player's death flag into a boolean parameter (false
// without a player).
#pragma once

#include "game/actors/bridges/PlayerParamsToAnimator.h"

namespace game {

class PlayerDeathToAnimator : public PlayerParamsToAnimator {
protected:
    void Follow(Player* player, eng::SubscriptionGroup& subscriptions) override;
};

}  // namespace game
