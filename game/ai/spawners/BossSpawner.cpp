/*
 * Lets the common finish run first, then decides by the count: at 1 the goal waits for the
 * spawner's death handler, at 0 it is set here.
 */
#include "game/ai/spawners/BossSpawner.h"

#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "game/world/Chunk.h"

namespace game {

void BossSpawner::OnSpawnFinished(int spawnedCount) {
    EnemySpawner::OnSpawnFinished(spawnedCount);
    if (spawnedCount > 0) return;
    eng::Fail(GameObject().Name(),
              "spawned no boss (no spawn entry, or an enemy the catalogue does not hold)",
              "its goal counts as complete");
    _isCompeted.SetValue(true);
}

}  // namespace game
