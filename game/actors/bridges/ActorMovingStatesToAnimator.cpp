/*
 * Passes the owner's moving state to the animator as its enum number for as long as the base class
 * follows that owner.
 */
#include "game/actors/bridges/ActorMovingStatesToAnimator.h"

#include "game/actors/Actor.h"

namespace game {

void ActorMovingStatesToAnimator::FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) {
    owner.MovingState()
        .Subscribe([this](const MovingStates& state) { SetInteger(_keyName, static_cast<int>(state)); })
        .AddTo(subscriptions);
}

}  // namespace game
