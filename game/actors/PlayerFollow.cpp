/*
 * Subscriptions made at creation cache the current player's transform, the game state and whether
 * the level was won. LateUpdate reads only these cached values to place the object each frame. If
 * no game manager exists at creation, nothing is subscribed and the object never moves.
 */
#include "game/actors/PlayerFollow.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"

namespace game {

void PlayerFollow::OnCreate() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    manager->CurrentPlayer()
        .Subscribe([this](const eng::Ref<Player>& player) {
            // With no current player both references are emptied, so LateUpdate returns early and
            // the object keeps its last place.
            _playerTransform.Reset(player ? &player->Transform() : nullptr);
            _followTarget.Reset(player ? &player->Transform() : nullptr);
        })
        .AddTo(_compositeDisposable);
    manager->GameState()
        .Subscribe([this](const GameStates& state) { _gameState = state; })
        .AddTo(_compositeDisposable);
    manager->LevelFinishResultValue()
        .Subscribe([this](const std::optional<LevelFinishResult>& result) {
            _isWin = result && result->ResultType == LevelResultTypes::Win;
        })
        .AddTo(_compositeDisposable);
}

// Runs after the frame's Update calls, so the position copied includes the movement the player
// made there.
void PlayerFollow::LateUpdate() {
    const eng::Transform* target = _followTarget.Get();
    const eng::Transform* player = _playerTransform.Get();
    if (!target || !player) return;
    const bool wonLevelEnd =
        _isWin && (_gameState == GameStates::LevelEnd || _gameState == GameStates::LevelResult);
    Transform().SetPosition(wonLevelEnd ? player->Position() : target->Position());
    if (_applyRotation) Transform().SetRotation(target->Rotation());
}

void PlayerFollow::Reflect(eng::Fields& f) {
    f("_applyRotation", _applyRotation);
}

}  // namespace game
