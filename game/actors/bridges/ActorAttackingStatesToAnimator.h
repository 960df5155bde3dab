// Writes the visual owner's attacking state (Idle 0, Melee 1, Shoot 2, Aiming 3)
// into an integer parameter; an owner without a weapon controller is skipped.
#pragma once

#include "game/actors/bridges/ActorParamsToAnimator.h"

namespace game {

class ActorAttackingStatesToAnimator : public ActorParamsToAnimator {
protected:
    void FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) override;
};

}  // namespace game
