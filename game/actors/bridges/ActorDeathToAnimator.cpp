/*
 * Passes the owner's death flag to the animator until the base class switches to another owner.
 */
#include "game/actors/bridges/ActorDeathToAnimator.h"

#include "game/actors/Actor.h"

namespace game {

void ActorDeathToAnimator::FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) {
    owner.IsDeadValue().Subscribe([this](const bool& dead) { SetBool(_keyName, dead); }).AddTo(subscriptions);
}

}  // namespace game
