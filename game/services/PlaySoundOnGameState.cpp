#include "game/services/PlaySoundOnGameState.h"

#include "engine/core/Fields.h"
#include "game/core/GameManager.h"

namespace game {

void PlaySoundOnGameState::Reflect(eng::Fields& f) {
    PlaySoundBase::Reflect(f);
    f("_gameState", _gameState);
    f("_stopOnStateExit", _stopOnStateExit);
}

void PlaySoundOnGameState::OnEnable() {
    _subscriptions.Clear();
    if (!_gameManager) _gameManager.Reset(GameManager::Instance());
    if (GameManager* manager = _gameManager.Get()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) { OnGameStateChanged(state); })
            .AddTo(_subscriptions);
    }
}

void PlaySoundOnGameState::OnGameStateChanged(GameStates state) {
    if (state == _gameState)
        Play();
    else if (_stopOnStateExit)
        Stop();
}

}  // namespace game
