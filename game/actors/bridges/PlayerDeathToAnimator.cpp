/*
 * Ties a boolean animator parameter to the death flag of the followed player.
 */
#include "game/actors/bridges/PlayerDeathToAnimator.h"

#include "game/actors/Player.h"

namespace game {

void PlayerDeathToAnimator::Follow(Player* player, eng::SubscriptionGroup& subscriptions) {
    if (!player) {
        // Clears a true that a previous, dead player may have left.
        SetBool(_keyName, false);
        return;
    }
    player->IsDeadValue()
        .Subscribe([this](const bool& dead) { SetBool(_keyName, dead); })
        .AddTo(subscriptions);
}

}  // namespace game
