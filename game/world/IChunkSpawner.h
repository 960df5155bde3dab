// What a chunk needs of an enemy spawner placed in it: the enemies it has put
// in play (a dead enemy leaves by a removal), whether it has spawned all it
// will spawn, and the call that starts it once every object is registered.
// The chunk's Kill goal rests on both notifications.
#pragma once

#include "engine/rx/ObservableList.h"
#include "engine/rx/ReadOnlyObservableValue.h"

namespace game {

class EnemyBase;

class IChunkSpawner {
public:
    virtual ~IChunkSpawner() = default;

    /// Enemies this spawner put in play and that have not been removed, in spawn order. A spawner
    /// removes an enemy when it dies or leaves play, before the enemy goes back to its pool, so the
    /// pointers here (and in the chunk's alive list built from them) are always live enemies.
    virtual const eng::ObservableList<EnemyBase*>& SpawnedEnemies() const = 0;
    /// True once the spawner has spawned everything it will spawn in this chunk.
    virtual const eng::ReadOnlyObservableValue<bool>& IsSpawnCompleted() const = 0;
    /// Starts spawning; a second call in the same chunk does nothing.
    virtual void StartSpawn() = 0;
};

}  // namespace game
