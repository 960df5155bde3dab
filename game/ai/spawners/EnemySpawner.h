// Puts an enemy in play in its chunk: when the chunk starts it, the spawner
// rents the enemy of its first entry from the pool, stands it at the spawner
// facing the entry's look point, warps it onto the navigation mesh and hands
// its AI the patrol route. It then reports its spawning complete (also when it
// spawned nothing, so a Kill goal can still be met).
//
// A dead enemy leaves the collection at its death, after the spawner's own
// completion check, and lies where it fell until the clean-up delay returns it
// to the pool; the chunk's clean-up returns the rest, living or dead, so a
// reused spawner never brings a corpse of its last life.
//
//   Chunk side ..... SetData, AssignToChunk, StartSpawn, StopSpawn, SpawnedEnemies, IsSpawnCompleted
//   Spawning ....... SpawnEnemy, SpawnEntries, IsCompeted
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/ai/spawners/SpawnEntry.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectBase.h"

namespace game {

class EnemyBase;

class EnemySpawner : public LevelObjectBase, public IChunkSpawner {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Spawner; }
    /// Takes the spawn entries of spawner data (when it lists any) from the catalogue.
    void SetData(const LevelObjectData& levelObjectData) override;
    void AssignToChunk(Chunk& chunk) override;
    /// Spawns the first entry's enemy; once per chunk.
    void StartSpawn() override;
    /// Nothing more is spawned in this chunk.
    void StopSpawn();
    /// Rents template at worldPos facing lookPoint, parented to the spawner; nullptr (logged) when the
    /// template gives no enemy.
    EnemyBase* SpawnEnemy(eng::GameObject* enemyTemplate, const eng::Vector3& worldPos,
                          const eng::Vector3& lookPoint);

    const eng::ObservableList<EnemyBase*>& SpawnedEnemies() const override { return _spawnedEnemies; }
    const eng::ReadOnlyObservableValue<bool>& IsSpawnCompleted() const override { return _isSpawnCompeted; }
    /// The spawner's task is done: its enemy died after spawning completed.
    const eng::ReadOnlyObservableValue<bool>& IsCompeted() const { return _isCompeted; }
    const std::vector<SpawnEntry>& SpawnEntries() const { return _spawnEntries; }
    bool RandomizeSpawnRotation() const { return _randomizeSpawnRotation; }
    void SetRandomizeSpawnRotation(bool randomize) { _randomizeSpawnRotation = randomize; }
    /// Dead enemies waiting for the clean-up delay.
    int EnemiesToRemoveCount() const { return static_cast<int>(_enemiesToRemove.size()); }

    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Called once spawning is over, with how many enemies were put in play.
    virtual void OnSpawnFinished(int spawnedCount);

    eng::ObservableValue<bool> _isCompeted{false};

private:
    int SpawnFirstEntry();
    void OnEnemyDeath(EnemyBase* enemy);
    void OnEnemyLeftPlay(EnemyBase* enemy);
    void ReturnEnemy(EnemyBase* enemy);
    void Cleanup();

    // Authored
    std::vector<SpawnEntry> _spawnEntries;
    bool _randomizeSpawnRotation = true;  ///< Data for the authoring tool; spawning does not use it.
    /// Seconds a dead enemy lies before it goes back to the pool. [Limit: <= 0 next frame]
    float _cleanupEnemiesDelay = 5;

    // Run time
    bool _isActivated = false;
    eng::ObservableValue<bool> _isSpawnCompeted{false};
    eng::ObservableList<EnemyBase*> _spawnedEnemies;
    std::vector<eng::Ref<EnemyBase>> _enemiesToRemove;
    eng::SubscriptionGroup _levelDisposable;
    eng::SubscriptionGroup _spawnedActorsDisposable;
    eng::SubscriptionGroup _enemyRemovalDisposable;
};

}  // namespace game
