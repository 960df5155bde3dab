// Plays its clip when the session enters one game state, and optionally stops that music when the
// session leaves it, unless the session moves on to one of the states the music carries on
// through (a level's music from its start to its end). It listens only while enabled, so a pooled
// or toggled object listens again each time it comes back.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/core/GameStates.h"
#include "game/services/PlaySoundBase.h"

namespace game {

class GameManager;

class PlaySoundOnGameState : public PlaySoundBase {
public:
    void Reflect(eng::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Clear(); }
    void OnDestroy() override { _subscriptions.Clear(); }

private:
    void OnGameStateChanged(GameStates state);

    GameStates _gameState = GameStates::None;
    bool _stopOnStateExit = false;
    std::vector<GameStates> _keepInStates;  ///< States that are not an exit: the clip plays on.
    eng::SubscriptionGroup _subscriptions;
    eng::Ref<GameManager> _gameManager;
};

}  // namespace game
