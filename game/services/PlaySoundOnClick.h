// Plays its clip once on every click of the button on the same object.
#pragma once

#include "engine/rx/SubscriptionGroup.h"
#include "game/services/PlaySoundBase.h"

namespace game {

class PlaySoundOnClick : public PlaySoundBase {
public:
    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    eng::SubscriptionGroup _subscriptions;
};

}  // namespace game
