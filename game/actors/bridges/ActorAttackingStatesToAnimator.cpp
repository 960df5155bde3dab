/*
 * Passes the attacking state of the owner's weapon controller to the animator as its enum number,
 * through a subscription the base class drops when the owner changes.
 */
#include "game/actors/bridges/ActorAttackingStatesToAnimator.h"

#include "game/actors/Actor.h"
#include "game/combat/controllers/WeaponController.h"

namespace game {

void ActorAttackingStatesToAnimator::FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) {
    WeaponController* controller = owner.GetWeaponController();
    if (!controller) return;
    controller->AttackingState()
        .Subscribe([this](const AttackingStates& state) { SetInteger(_keyName, static_cast<int>(state)); })
        .AddTo(subscriptions);
}

}  // namespace game
