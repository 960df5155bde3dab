/*
 * Turns level data into one enemy per activation and follows it until it is back in the pool.
 * SetData builds the entries, a rent or chunk assignment re-arms the spawner, and StartSpawn
 * spawns once. At death the enemy moves from _spawnedEnemies to _enemiesToRemove, and a delayed
 * callback returns it. Level events, enemy events and pending removals sit in three separate
 * subscription groups, and Cleanup ends all three before it touches the lists.
 */
#include "game/ai/spawners/EnemySpawner.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/rx/Scheduler.h"
#include "game/ai/ActorAI.h"
#include "game/ai/EnemyBase.h"
#include "game/core/Ext.h"
#include "game/core/GameManager.h"
#include "game/core/Pool.h"
#include "game/world/Chunk.h"
#include "game/world/LevelObjectsConfig.h"
#include "game/world/SpawnerData.h"

namespace game {

void EnemySpawner::Reflect(eng::Fields& f) {
    f("_spawnEntries", _spawnEntries);
    f("_randomizeSpawnRotation", _randomizeSpawnRotation);
    f("_cleanupEnemiesDelay", _cleanupEnemiesDelay);
}

void EnemySpawner::SetData(const LevelObjectData& levelObjectData) {
    LevelObjectBase::SetData(levelObjectData);
    const auto* data = dynamic_cast<const SpawnerData*>(&levelObjectData);
    // Data of another type, or without entries, leaves the present entries and the rotation flag
    // as they are.
    if (!data || data->SpawnEntryDatas.empty()) return;
    GameManager* session = _gameManager.Get();
    LevelObjectsConfig* catalogue = session ? session->Config().GetLevelObjectsConfig() : nullptr;
    _spawnEntries.clear();
    for (const SpawnerData::SpawnEntryData& entry : data->SpawnEntryDatas) {
        SpawnEntry spawnEntry;
        eng::GameObject* enemy = catalogue ? catalogue->GetEnemyByName(entry.EnemyName) : nullptr;
        // A name the catalogue does not know still makes an entry, built from the name and a null
        // object, so the entries keep the order and number of the data.
        spawnEntry.Enemy = eng::AssetRef<eng::GameObject>(entry.EnemyName, enemy);
        spawnEntry.SpawnPoint = Ext::ToVector3(entry.SpawnPoint);
        spawnEntry.LookPoint = Ext::ToVector3(entry.LookPoint);
        for (const std::optional<Vec3>& point : entry.WayPoints)
            spawnEntry.WayPoints.push_back(Ext::ToVector3(point));
        _spawnEntries.push_back(std::move(spawnEntry));
    }
    _randomizeSpawnRotation = data->RandSpawnRot;
}

void EnemySpawner::AssignToChunk(Chunk& chunk) {
    LevelObjectBase::AssignToChunk(chunk);
    // With the flag cleared, StartSpawn works once more for the new chunk.
    _isActivated = false;
    _isCompeted.SetValue(false);
    _isSpawnCompeted.SetValue(false);
}

void EnemySpawner::OnAfterRentFromPool() {
    LevelObjectBase::OnAfterRentFromPool();
    _isSpawnCompeted.SetValue(false);
    _isActivated = false;
    // One subscription per life: the last rent's ended at its return.
    _levelDisposable.Clear();
    if (GameManager* session = _gameManager.Get()) {
        session->GameStateChangedAsObservable()
            .Subscribe([this](const GameStates& state) {
                if (state == GameStates::LevelEnd || state == GameStates::LevelResult) StopSpawn();
            })
            .AddTo(_levelDisposable);
    }
}

void EnemySpawner::StartSpawn() {
    if (_isActivated) return;
    // Set before spawning, so a StartSpawn reached from within the spawn returns at the check
    // above.
    _isActivated = true;
    OnSpawnFinished(SpawnFirstEntry());
}

void EnemySpawner::StopSpawn() {
    // Enemies already in play are not touched. The flag only makes later StartSpawn calls return
    // at once, until a rent or a chunk assignment clears it.
    _isActivated = true;
}

void EnemySpawner::OnSpawnFinished(int spawnedCount) {
    (void)spawnedCount;
    // Set even when nothing was spawned: it marks the attempt as over, and OnEnemyDeath needs it
    // before a death can count as completion.
    _isSpawnCompeted.SetValue(true);
}

int EnemySpawner::SpawnFirstEntry() {
    const eng::Vector3 origin = Transform().Position();
    if (_spawnEntries.empty()) {
        eng::NavMeshHit hit;
        // A spawner without entries looks for the mesh within 5 units and otherwise uses its own
        // position.
        const eng::Vector3 position =
            eng::NavMesh::SamplePosition(origin, hit, 5, eng::NavMesh::AllAreas) ? hit.position : origin;
        eng::Vector3 look = eng::Vector3::Zero();
        if (eng::NavMesh::SamplePosition(position, hit, 100, eng::NavMesh::AllAreas)) {
            look = hit.position;
        } else {
            eng::Log::Warning("Can't find navMesh!!!");
        }
        const eng::Vector2 turn = eng::Random::InsideUnitCircle().Normalized();
        // The unit offset gives a random heading: with position and look both at (4, 0, 2) and a
        // turn of (0.6, 0.8), the enemy faces (4.6, 0, 2.8).
        look = look + eng::Vector3(turn.x, 0, turn.y);
        return SpawnEnemy(nullptr, position, look) ? 1 : 0;
    }
    const SpawnEntry& entry = _spawnEntries.front();
    EnemyBase* enemy = SpawnEnemy(entry.Enemy.Get(), origin, origin + entry.LookPoint);
    if (!enemy) return 0;
    if (eng::NavMeshAgent* agent = enemy->NavMeshAgent()) agent->Warp(origin);
    if (auto* ai = enemy->GameObject().GetComponentInChildren<ActorAI>(true)) {
        std::vector<eng::Vector3> route;
        route.reserve(entry.WayPoints.size());
        // Waypoints, like the look point, are offsets from the spawner: an origin of (10, 0, 5)
        // and a point of (2, 0, 0) give (12, 0, 5).
        for (const eng::Vector3& point : entry.WayPoints)
            route.push_back(origin + point);
        ai->AddWaypointsToPatrolAiState(route);
    }
    return 1;
}

EnemyBase* EnemySpawner::SpawnEnemy(eng::GameObject* enemyTemplate, const eng::Vector3& worldPos,
                                    const eng::Vector3& lookPoint) {
    const eng::Quaternion rotation =
        eng::Quaternion::LookRotation((lookPoint - worldPos).Normalized(), eng::Vector3::Up());
    Pool* pool = _pool ? _pool.Get() : Pool::Instance();
    PoolableObject* prototype = enemyTemplate ? enemyTemplate->GetComponent<PoolableObject>() : nullptr;
    PoolableObject* rented = pool ? pool->CreateObject(prototype, &Transform(), worldPos, rotation) : nullptr;
    // The cast of a null pointer is null, so the one check below covers a missing pool, a failed
    // rent and an object of the wrong type.
    auto* enemy = dynamic_cast<EnemyBase*>(rented);
    if (!enemy) {
        // A template that is not an enemy goes straight back: nothing else would ever return it.
        if (rented) rented->ReturnToPool();
        eng::Log::Error("=== Spawner " + std::to_string(InstanceId()) + " SpawnEnemy: enemy is NULL!!");
        return nullptr;
    }
    if (eng::NavMeshAgent* agent = enemy->NavMeshAgent()) {
        // Off and on again: the agent binds to the mesh at its new place.
        agent->SetEnabled(false);
        agent->SetEnabled(true);
    }
    // Listed and subscribed before InitializationFinished, so an enemy that dies or leaves during
    // that call is still tracked.
    _spawnedEnemies.Add(enemy);
    enemy->OnDeathAsObservable()
        .Subscribe([this, enemy](const eng::Vector3&) { OnEnemyDeath(enemy); })
        .AddTo(_spawnedActorsDisposable);
    enemy->OnReturnToPoolAsObservable()
        .Subscribe([this, enemy] { OnEnemyLeftPlay(enemy); })
        .AddTo(_spawnedActorsDisposable);
    enemy->InitializationFinished();
    // Placed again, so this pose prevails over any move made during initialisation.
    enemy->Transform().SetPositionAndRotation(worldPos, rotation);
    return enemy;
}

void EnemySpawner::OnEnemyDeath(EnemyBase* enemy) {
    // The subscription lasts until Cleanup and can outlive the enemy's stay here; a death in a
    // later life, rented by someone else, is not in the list and is ignored.
    if (!_spawnedEnemies.Contains(enemy)) return;
    if (_isSpawnCompeted.Value()) _isCompeted.SetValue(true);
    // After the check above, which looks for the enemy in the collection.
    _spawnedEnemies.Remove(enemy);
    _enemiesToRemove.emplace_back(enemy);
    // Held as a reference rather than a raw pointer: a corpse destroyed during the delay reads
    // null and the callback ends early.
    eng::Ref<EnemyBase> corpse(enemy);
    eng::Scheduler::Current()
        .After(_cleanupEnemiesDelay,
               [this, corpse] {
                   EnemyBase* dead = corpse.Get();
                   if (!dead) return;
                   // Taken off the list before the return, so an OnEnemyLeftPlay set off by that
                   // return finds nothing more to erase.
                   std::erase_if(_enemiesToRemove,
                                 [dead](const eng::Ref<EnemyBase>& e) { return e.Get() == dead; });
                   ReturnEnemy(dead);
               })
        .AddTo(_enemyRemovalDisposable);
}

void EnemySpawner::OnEnemyLeftPlay(EnemyBase* enemy) {
    // Returned by someone else: it must not stay listed as alive, nor be returned twice.
    if (_spawnedEnemies.Contains(enemy)) _spawnedEnemies.Remove(enemy);
    // Entries whose enemy has been destroyed are swept out in the same pass.
    std::erase_if(_enemiesToRemove, [enemy](const eng::Ref<EnemyBase>& e) { return !e || e.Get() == enemy; });
}

void EnemySpawner::ReturnEnemy(EnemyBase* enemy) {
    // Both the delayed removal and Cleanup come through here, and the idle check keeps an enemy
    // already in the pool from being returned again.
    if (enemy && !enemy->IsIdleInPool()) enemy->ReturnToPool();
}

void EnemySpawner::Cleanup() {
    _levelDisposable.Clear();
    // The enemies go back now; their death and return reactions must not touch the lists meanwhile.
    _spawnedActorsDisposable.Clear();
    _enemyRemovalDisposable.Clear();
    // Copied because the loop removes from the collection it would otherwise be walking.
    const std::vector<EnemyBase*> spawned = _spawnedEnemies.Items();
    for (EnemyBase* enemy : spawned) {
        _spawnedEnemies.Remove(enemy);
        ReturnEnemy(enemy);
    }
    _spawnedEnemies.Clear();
    const std::vector<eng::Ref<EnemyBase>> dead = _enemiesToRemove;
    // Emptied before the returns begin, so the member list no longer names enemies that are on
    // their way back.
    _enemiesToRemove.clear();
    for (const eng::Ref<EnemyBase>& enemy : dead)
        ReturnEnemy(enemy.Get());
    _chunk.Reset();
}

void EnemySpawner::OnReturnToPool() {
    Cleanup();
    LevelObjectBase::OnReturnToPool();
}

void EnemySpawner::OnDestroy() {
    // These callbacks capture this, so they are ended before the spawner is gone. Unlike Cleanup,
    // destruction returns no enemies to the pool.
    _levelDisposable.Clear();
    _spawnedActorsDisposable.Clear();
    _enemyRemovalDisposable.Clear();
    StopSpawn();
    LevelObjectBase::OnDestroy();
}

}  // namespace game
