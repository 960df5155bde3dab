// The player side of the session: renting the soldier, placing him, handing
// him control and following his death.
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/Pool.h"
#include "game/input/InputManager.h"
#include "game/world/Chunk.h"

namespace game {

InputManager* GameManager::GetInputManager() {
    if (!_inputManager) {
        if (eng::Engine* engine = eng::Engine::Current())
            _inputManager.Reset(engine->ActiveScene().FindObjectOfType<InputManager>(true));
    }
    return _inputManager.Get();
}

void GameManager::CreatePlayer() {
    if (_player.Value()) return;
    eng::GameObject* playerTemplate = Config().PlayerTemplate.Get();
    if (!playerTemplate) {
        eng::Fail("GameManager", "the config has no PlayerTemplate", "no player is created");
        return;
    }
    Pool* pool = Pool::Instance();
    if (!pool) {
        eng::Fail("GameManager", "no Pool in the scene", "no player is created");
        return;
    }
    Player* player = pool->CreateObject<Player>(playerTemplate, &Transform());
    if (!player) {
        eng::Fail("GameManager", "PlayerTemplate '" + playerTemplate->Name() + "' has no Player component",
                  "no player is created");
        return;
    }
    player->InitializationFinished();
    _player.SetValue(player);
    _playerSpawned.Publish(player);
    _playerSubscriptions.Clear();
    player->OnDeathAsObservable()
        .Subscribe([this](const eng::Vector3& deathPos) { OnPlayerDeath(deathPos); })
        .AddTo(_playerSubscriptions);
}

void GameManager::ReturnPlayerToPool() {
    const eng::Ref<Player> player = _player.Value();
    if (!player) return;
    _playerSubscriptions.Clear();
    _player.SetValue(nullptr);
    _playerRemoved.Publish(player);
    // A removed-stream subscriber may have returned or destroyed him already.
    if (player) player->ReturnToPool();
}

void GameManager::MovePlayerToChunkStartPos() {
    Player* player = _player.Value().Get();
    Chunk* chunk = _chunk.Value().Get();
    if (!player || !chunk) return;
    eng::Transform& transform = player->Transform();
    transform.SetPosition(chunk->StartPositionWorld());
    transform.SetParent(&Transform(), true);
    transform.SetRotation(eng::Quaternion::LookRotation(eng::Vector3::Forward(), eng::Vector3::Up()));
}

// No drop ship yet: on the main menu the soldier waits at the chunk's start.
void GameManager::PlacePlayerForMainMenu() {
    MovePlayerToChunkStartPos();
}

void GameManager::TurnPlayerForward() {
    if (Player* player = _player.Value().Get())
        player->Transform().SetRotation(
            eng::Quaternion::LookRotation(eng::Vector3::Forward(), eng::Vector3::Up()));
}

void GameManager::GivePlayerInputControl() {
    if (Player* player = _player.Value().Get()) player->SetControlState(Player::ControlStates::Input);
}

eng::Vector3 GameManager::GetGameFocusPosition() {
    if (Player* player = _player.Value().Get()) _gameFocusPosition = player->Transform().Position();
    return _gameFocusPosition;
}

}  // namespace game
