/*
 * Subscribes to the game manager's state changes on enable and turns each new state into play,
 * stop or nothing.
 */
#include "game/services/PlaySoundOnGameState.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "game/core/GameManager.h"

namespace game {

void PlaySoundOnGameState::Reflect(eng::Fields& f) {
    PlaySoundBase::Reflect(f);
    f("_gameState", _gameState);
    f("_stopOnStateExit", _stopOnStateExit);
    f("_keepInStates", _keepInStates);
}

void PlaySoundOnGameState::OnEnable() {
    // Without this, a second enable would leave two subscriptions and handle each change twice.
    _subscriptions.Clear();
    if (!_gameManager) _gameManager.Reset(GameManager::Instance());
    if (GameManager* manager = _gameManager.Get()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) { OnGameStateChanged(state); })
            .AddTo(_subscriptions);
    }
}

void PlaySoundOnGameState::OnGameStateChanged(GameStates state) {
    // With _gameState A, _keepInStates {B} and _stopOnStateExit set, A plays, B changes nothing
    // and C stops the music.
    if (state == _gameState)
        Play();
    else if (_stopOnStateExit &&
             std::find(_keepInStates.begin(), _keepInStates.end(), state) == _keepInStates.end())
        Stop();
}

}  // namespace game
