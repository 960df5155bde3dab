/*
 * Forwards the followed player's moving state to the animator as an integer.
 */
#include "game/actors/bridges/PlayerMovingStatesToAnimator.h"

#include "game/actors/Player.h"

namespace game {

void PlayerMovingStatesToAnimator::Follow(Player* player, eng::SubscriptionGroup& subscriptions) {
    // Without a player the parameter keeps its last value.
    if (!player) return;
    player->MovingState()
        .Subscribe([this](const MovingStates& state) { SetInteger(_keyName, static_cast<int>(state)); })
        .AddTo(subscriptions);
}

}  // namespace game
