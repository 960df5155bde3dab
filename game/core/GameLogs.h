// Development logging: a line on every game-state change with the real and
// game time since the previous one, and the analytics log switch.
#pragma once

#include "engine/core/Component.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameStates.h"

namespace game {

class GameLogs : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    void OnState(GameStates state);

    eng::SubscriptionGroup _subscriptions;
    double _prevRealTime = 0;
    double _prevGameTime = 0;
    bool _statesLogEnabled = false;
};

}  // namespace game
