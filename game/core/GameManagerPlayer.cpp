// The player side of the session: renting the soldier, placing him, handing
// him control and following his death.
#include "game/core/GameManager.h"

namespace game {

// No player exists yet: nothing is rented and nothing is published for him.
void GameManager::CreatePlayer() {}
void GameManager::ReturnPlayerToPool() {}
void GameManager::MovePlayerToChunkStartPos() {}
void GameManager::PlacePlayerForMainMenu() {}
void GameManager::TurnPlayerForward() {}
void GameManager::GivePlayerInputControl() {}

}  // namespace game
