/*
 * Subscribes to state changes on creation and applies the current state once at start, so the
 * object need not wait for a change to be set right.
 */
#include "game/world/scene/EnableOnGameState.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"

namespace game {

void EnableOnGameState::OnCreate() {
    _gameManager.Reset(GameManager::Instance());
    if (GameManager* manager = _gameManager.Get()) {
        manager->GameStateChangedAsObservable()
            .Subscribe([this](GameStates state) { Apply(state); })
            .AddTo(_compositeDisposable);
    }
}

void EnableOnGameState::OnStart() {
    if (GameManager* manager = _gameManager.Get()) Apply(manager->GameState().Value());
}

void EnableOnGameState::Apply(GameStates state) {
    const bool listed = std::find(_gameStates.begin(), _gameStates.end(), state) != _gameStates.end();
    // An empty list matches no state and keeps the object hidden.
    GameObject().SetActive(listed);
}

void EnableOnGameState::OnDestroy() {
    // The subscription ends here and not on hiding, or no later state could show the object again.
    _compositeDisposable.Clear();
}

}  // namespace game
