// A bridge that follows the session's current player: for every new player it
// drops what it watched on the previous one and watches the new one (Follow);
// Follow(nullptr) runs when there is no player.
#pragma once

#include "engine/rx/SubscriptionGroup.h"
#include "game/actors/bridges/ParamsToAnimatorBase.h"

namespace game {

class Player;

class PlayerParamsToAnimator : public ParamsToAnimatorBase {
public:
    void OnCreate() override;
    void OnDestroy() override;

protected:
    /// Subscribes what this bridge watches on player (nullptr: none) into subscriptions.
    virtual void Follow(Player* player, eng::SubscriptionGroup& subscriptions) = 0;

private:
    eng::SubscriptionGroup _playerCompositeDisposable;
};

}  // namespace game
