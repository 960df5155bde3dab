/*
 * Gives level objects their shared links: pool and session are cached at creation, the chunk at
 * each assignment.
 */
#include "game/world/LevelObjectBase.h"

#include "game/core/GameManager.h"
#include "game/core/Pool.h"
#include "game/world/Chunk.h"

namespace game {

void LevelObjectBase::AssignToChunk(Chunk& chunk) {
    _chunk.Reset(&chunk);
    InitializationFinished();
}

void LevelObjectBase::OnCreate() {
    _pool.Reset(Pool::Instance());
    _gameManager.Reset(GameManager::Instance());
}

}  // namespace game
