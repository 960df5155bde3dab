// Base of everything a chunk places besides the player and the enemies:
// props, doors, zones, pickups, spawners, the finish, check and camera points
// and the scenery. Level objects are pooled; a chunk rents each one, hands it
// its document entry (SetData), assigns it to itself (AssignToChunk) and
// returns it at cleanup, so per-chunk state is reset in AssignToChunk or in
// the rent hooks.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/PoolableObject.h"
#include "game/world/LevelObjectTypes.h"

namespace game {

class Chunk;
class GameManager;
class Pool;
struct LevelObjectData;

class LevelObjectBase : public PoolableObject {
public:
    /// The kind of entry that describes this object in a chunk document.
    virtual LevelObjectTypes GetLevelObjectType() const = 0;
    /// Stores the chunk and announces the object initialised; overrides then reset per-chunk state.
    virtual void AssignToChunk(Chunk& chunk);
    /// Receives the object's document entry; ignored unless a kind needs its extra members.
    virtual void SetData(const LevelObjectData& levelObjectData) { (void)levelObjectData; }

    /// The chunk the object is registered in, or nullptr.
    Chunk* GetChunk() const { return _chunk.Get(); }

    /// Caches the pool and the session; overrides call it.
    void OnCreate() override;

protected:
    eng::Ref<Pool> _pool;
    eng::Ref<GameManager> _gameManager;
    eng::Ref<Chunk> _chunk;
};

}  // namespace game
