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
#include "game/world/carriers/DropShip.h"

namespace game {
namespace {

/// Rents the session's T from the scene's pool under parent; a missing pool or a template without
/// a T is reported with the config field that names the template.
template <class T>
T* RentFromTemplate(eng::GameObject& objectTemplate, const std::string& field, const std::string& component,
                    const std::string& what, eng::Transform& parent) {
    // The two failures are reported apart, since a missing pool is a scene problem and a missing
    // component a template problem. Both give nullptr, which callers must check.
    Pool* pool = Pool::Instance();
    if (!pool) {
        eng::Fail("GameManager", "no Pool in the scene", "no " + what + " is created");
        return nullptr;
    }
    T* object = pool->CreateObject<T>(&objectTemplate, &parent);
    if (!object) {
        eng::Fail("GameManager",
                  field + " '" + objectTemplate.Name() + "' has no " + component + " component",
                  "no " + what + " is created");
    }
    return object;
}

}  // namespace

// Looked up in the active scene on first use and kept; an empty reference triggers a new search.
InputManager* GameManager::GetInputManager() {
    if (!_inputManager) {
        if (eng::Engine* engine = eng::Engine::Current())
            _inputManager.Reset(engine->ActiveScene().FindObjectOfType<InputManager>(true));
    }
    return _inputManager.Get();
}

// Does nothing while a player exists, so repeated calls cannot rent a second one. On any failure
// _player stays empty.
void GameManager::CreatePlayer() {
    if (_player.Value()) return;
    eng::GameObject* playerTemplate = Config().PlayerTemplate.Get();
    if (!playerTemplate) {
        eng::Fail("GameManager", "the config has no PlayerTemplate", "no player is created");
        return;
    }
    Player* player =
        RentFromTemplate<Player>(*playerTemplate, "PlayerTemplate", "Player", "player", Transform());
    if (!player) return;
    // Initialization is finished before the player is put in _player, so observers of the value
    // and of _playerSpawned receive him ready.
    player->InitializationFinished();
    _player.SetValue(player);
    _playerSpawned.Publish(player);
    // Clearing first keeps a single death subscription; one left from an earlier rental would run
    // OnPlayerDeath twice.
    _playerSubscriptions.Clear();
    player->OnDeathAsObservable()
        .Subscribe([this](const eng::Vector3& deathPos) { OnPlayerDeath(deathPos); })
        .AddTo(_playerSubscriptions);
}

// The death subscription goes first, so nothing that happens during the removal reaches
// OnPlayerDeath. _player is emptied before _playerRemoved is published, so a subscriber that reads
// it finds no player and takes the old one from the event.
void GameManager::ReturnPlayerToPool() {
    // A local reference, because _player is emptied below while the player is still needed for the
    // event and the return.
    const eng::Ref<Player> player = _player.Value();
    if (!player) return;
    _playerSubscriptions.Clear();
    _player.SetValue(nullptr);
    _playerRemoved.Publish(player);
    // A removed-stream subscriber may have returned or destroyed him already.
    if (player) player->ReturnToPool();
}

// Needs both a player and a chunk, otherwise nothing moves. The rotation is set last, after the
// change of parent, so he ends up facing forward whatever way he was turned before.
void GameManager::MovePlayerToChunkStartPos() {
    Player* player = _player.Value().Get();
    Chunk* chunk = _chunk.Value().Get();
    if (!player || !chunk) return;
    eng::Transform& transform = player->Transform();
    transform.SetPosition(chunk->StartPositionWorld());
    transform.SetParent(&Transform(), true);
    transform.SetRotation(eng::Quaternion::LookRotation(eng::Vector3::Forward(), eng::Vector3::Up()));
}

// On the main menu the soldier stands in the drop ship; without one he waits at the chunk's start.
void GameManager::PlacePlayerForMainMenu() {
    if (DropShip* ship = _dropShip.Value().Get()) {
        ship->TakeAboard(_player.Value().Get());
        return;
    }
    MovePlayerToChunkStartPos();
}

// A config without a DropshipTemplate is a valid setup: it returns without a report, and
// PlacePlayerForMainMenu then uses the chunk's start position.
void GameManager::CreateDropShip() {
    if (_dropShip.Value()) return;
    eng::GameObject* shipTemplate = Config().DropshipTemplate.Get();
    if (!shipTemplate) return;
    DropShip* ship =
        RentFromTemplate<DropShip>(*shipTemplate, "DropshipTemplate", "DropShip", "drop ship", Transform());
    if (!ship) return;
    // Placed before it is published in _dropShip, so observers find the ship at its spawn offset.
    // InitializationFinished comes after publishing here, the reverse of the order in
    // CreatePlayer.
    ship->Transform().SetPositionAndRotation(Config().DropShipSpawnOffset, eng::Quaternion::Identity());
    _dropShip.SetValue(ship);
    ship->InitializationFinished();
}

void GameManager::TurnPlayerForward() {
    if (Player* player = _player.Value().Get())
        player->Transform().SetRotation(
            eng::Quaternion::LookRotation(eng::Vector3::Forward(), eng::Vector3::Up()));
}

void GameManager::GivePlayerInputControl() {
    if (Player* player = _player.Value().Get()) player->SetControlState(Player::ControlStates::Input);
}

// Refreshes the stored position while a player exists; once he is gone, callers keep getting the
// last one that was read.
eng::Vector3 GameManager::GetGameFocusPosition() {
    if (Player* player = _player.Value().Get()) _gameFocusPosition = player->Transform().Position();
    return _gameFocusPosition;
}

}  // namespace game
