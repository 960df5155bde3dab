// Writes the visual owner's death flag into a boolean parameter.
#pragma once

#include "game/actors/bridges/ActorParamsToAnimator.h"

namespace game {

class ActorDeathToAnimator : public ActorParamsToAnimator {
protected:
    void FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) override;
};

}  // namespace game
