// Writes the visual owner's moving state into an integer parameter.
#pragma once

#include "game/actors/bridges/ActorParamsToAnimator.h"

namespace game {

class ActorMovingStatesToAnimator : public ActorParamsToAnimator {
protected:
    void FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) override;
};

}  // namespace game
