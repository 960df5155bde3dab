/*
 * Asks the current game manager on each call and keeps no pointer of its own.
 */
#include "game/world/scene/SessionNavMeshBuilder.h"

#include "game/core/GameManager.h"

namespace game {

GameLocalNavMeshBuilder* SessionNavMeshBuilder() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->GetNavMeshBuilder() : nullptr;
}

}  // namespace game
