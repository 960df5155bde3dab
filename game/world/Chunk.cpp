/*
 * Builds one chunk of the level from its document and tracks it until clean-up. Construct places
 * the level objects from the pool, then the environment, builds the navigation mesh and starts the
 * spawners, in that order. Each placed level object passes through RegisterLevelObject, which
 * finds its roles by interface and subscribes to its events. From then on those callbacks drive
 * the shared state: goal counters, living enemies and completion flags. Cleanup drops the
 * subscriptions first and then hands the objects back to the pool.
 */
#include "game/world/Chunk.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/IGoalObject.h"
#include "game/core/Ext.h"
#include "game/core/GameManager.h"
#include "game/core/Pool.h"
#include "game/world/CameraPoint.h"
#include "game/world/Environment.h"
#include "game/world/FinishPoint.h"
#include "game/world/GameLocalNavMeshBuilder.h"
#include "game/world/IChunkSpawner.h"
#include "game/world/LevelObjectBase.h"
#include "game/world/LevelObjectsConfig.h"
#include "game/world/pickups/LootDropLevelObject.h"

namespace game {

void Chunk::OnCreate() {
    _pool.Reset(Pool::Instance());
    _gameManager.Reset(GameManager::Instance());
}

void Chunk::OnDestroy() {
    // The callbacks in these groups capture this, so they must not outlive the chunk.
    _returnSubscriptions.Clear();
    _spawnerCompositeDisposable.Clear();
    _compositeDisposable.Clear();
}

eng::Vector3 Chunk::StartPositionWorld() const {
    // Adds the offset in world axes, without the chunk's rotation or scale: a chunk at (10, 0, 5)
    // with offset (1, 0, 2) starts at (11, 0, 7).
    return Transform().Position() + _startPos;
}

// Compares by object identity. The result is -1 for an object that was not placed from the
// document, such as the environment, or that has since been forgotten.
int Chunk::DocumentIndexOf(const LevelObjectBase* levelObject) const {
    for (const auto& [object, index] : _documentIndices) {
        if (object && object.Get() == levelObject) return index;
    }
    return -1;
}

// Takes the catalogue from the manager's configuration. Without a manager it passes nullptr, which
// stops placement when the document lists any objects.
void Chunk::Construct(const ChunkData* chunkData, eng::GameObject* environmentTemplate, int progress) {
    GameManager* manager = _gameManager.Get();
    Construct(chunkData, environmentTemplate, progress,
              manager ? manager->Config().GetLevelObjectsConfig() : nullptr);
}

void Chunk::Construct(const ChunkData* chunkData, eng::GameObject* environmentTemplate, int progress,
                      LevelObjectsConfig* catalogue) {
    ProgressNum = progress;
    if (chunkData) {
        const eng::Vector2 size = Ext::ToVector2(chunkData->Size);
        _size = {size.x, size.y, 0};
        _startPos = Ext::ToVector3(chunkData->StartPos);
        _goalType = chunkData->GoalType;
        StageStartDuration = chunkData->StageStartDur;
    } else {
        // The session must go on with a broken level: the player gets the bare environment.
        eng::Fail(GameObject().Name(), "no chunk data (the level document is missing or broken)",
                  "the chunk is empty");
    }
    // Looks again, since the reference taken in OnCreate may be empty.
    if (!_pool) _pool.Reset(Pool::Instance());
    if (!_pool) {
        eng::Fail(GameObject().Name(), "no Pool in the scene", "nothing is placed");
        return;
    }
    if (chunkData) PlaceLevelObjects(*chunkData, catalogue);
    PlaceEnvironment(environmentTemplate);
    // Spawners put enemies on the navigation mesh, so it must exist before they start.
    BuildNavMesh();
    // Walks a copy, so a change to _enemySpawners while a spawner starts cannot invalidate the
    // loop.
    const std::vector<eng::Ref<IChunkSpawner>> spawners = _enemySpawners;
    for (const eng::Ref<IChunkSpawner>& spawner : spawners) {
        if (spawner) spawner->StartSpawn();
    }
}

void Chunk::PlaceLevelObjects(const ChunkData& chunkData, LevelObjectsConfig* catalogue) {
    // A missing catalogue counts as a failure when there is something to place; an empty object
    // list passes through quietly.
    if (!catalogue && !chunkData.LevelObjects.empty()) {
        eng::Fail(GameObject().Name(), "no level objects catalogue", "nothing is placed");
        return;
    }
    const eng::Vector3 origin = Transform().Position();
    // i counts every entry, failed ones included, so an entry keeps its number while the
    // document is unchanged.
    for (size_t i = 0; i < chunkData.LevelObjects.size(); ++i) {
        const LevelObjectData& entry = *chunkData.LevelObjects[i];
        LevelObjectBase* prototype = chunkData.UseObjectNames ? catalogue->GetLevelObjectByName(entry.Id)
                                                              : catalogue->GetLevelObject(entry.Id);
        // Loot already collected is skipped before an instance is made. The test uses the progress
        // number and the document index, so the third entry is checked as 2 even if the first two
        // were skipped or failed.
        if (const auto* loot = dynamic_cast<const LootDropLevelObject*>(prototype);
            loot && loot->SaveCollectedState() &&
            LootDropLevelObject::IsCollected(ProgressNum, static_cast<int>(i)))
            continue;
        auto* instance = dynamic_cast<LevelObjectBase*>(_pool->CreateObject(
            prototype, &Transform(), origin + Ext::ToVector3(entry.Pos), Ext::ToVector3(entry.Rot)));
        if (!instance) {
            eng::Log::Error("Failed to create levelObject " + entry.MountPath + ": " + entry.Id + " !");
            continue;
        }
        // This must be the same index that IsCollected is asked about above, or the loot would be
        // identified by one number and looked up by another.
        if (auto* loot = dynamic_cast<LootDropLevelObject*>(instance)) loot->LootDropId = static_cast<int>(i);
        // Data goes in before registration, so the chunk subscribes to an object that already has
        // its authored values.
        instance->SetData(entry);
        _documentIndices.emplace_back(instance, static_cast<int>(i));
        RegisterLevelObject(*instance);
    }
}

// The environment is not registered as a level object: it stays out of the object list, the goal
// counters and the document indices, and Cleanup returns it in a separate step.
void Chunk::PlaceEnvironment(eng::GameObject* environmentTemplate) {
    if (!environmentTemplate) return;
    auto* environment = _pool->CreateObject<LevelObjectBase>(environmentTemplate, &Transform());
    if (!environment) {
        eng::Fail(GameObject().Name(),
                  "the environment '" + environmentTemplate->Name() + "' has no level object on its root",
                  "the chunk has no scenery");
        return;
    }
    // Scenery is fitted to the chunk before the property is set, so whoever observes _environment
    // receives it at its final size.
    if (auto* scenery = dynamic_cast<Environment*>(environment)) scenery->FitTo(Size());
    _environment.SetValue(environment);
    environment->InitializationFinished();
}

void Chunk::BuildNavMesh() {
    // A manager's builder is taken as it is, even when null; the scene is searched when there is
    // no manager.
    GameLocalNavMeshBuilder* builder = nullptr;
    if (GameManager* manager = _gameManager.Get()) {
        builder = manager->GetNavMeshBuilder();
    } else if (eng::Engine* engine = eng::Engine::Current()) {
        builder = engine->ActiveScene().FindObjectOfType<GameLocalNavMeshBuilder>();
    }
    if (!builder) {
        eng::Warn(GameObject().Name(), "no navigation mesh builder in the scene",
                  "the chunk has no navigation mesh");
        return;
    }
    builder->BuildNowFor(*this);
}

// The casts are independent tests, so one object can take several roles, for example a goal that
// is also a damage receiver.
void Chunk::RegisterLevelObject(LevelObjectBase& levelObject) {
    levelObject.AssignToChunk(*this);
    if (auto* spawner = dynamic_cast<IChunkSpawner*>(&levelObject)) RegisterSpawner(*spawner);
    if (auto* goal = dynamic_cast<IGoalObject*>(&levelObject)) {
        // Both counters rise before the subscription, so a goal that reports completion at once is
        // already counted. With three goals, _goalsLeft falls from 3 to 0 as they complete, while
        // _goalsTotal stays at 3.
        _goalsLeft.SetValue(_goalsLeft.Value() + 1);
        _goalsTotal.SetValue(_goalsTotal.Value() + 1);
        goal->IsComplete()
            .Subscribe([this](const bool& complete) {
                if (!complete) return;
                _goalsLeft.SetValue(_goalsLeft.Value() - 1);
                // In a Kill chunk the counter still falls, but reaching 0 does not complete the
                // goals; CompleteKillGoalIfCleared decides that from the enemies.
                if (_goalsLeft.Value() == 0 && _goalType != GoalTypes::Kill) _goalsIsComplete.SetValue(true);
            })
            .AddTo(_compositeDisposable);
    }
    // Breakable objects are the chunk's damage receivers: target selection reads them here.
    if (auto* receiver = dynamic_cast<IDamageReceiver*>(&levelObject)) _aliveDamageReceivers.Add(receiver);
    if (auto* finish = dynamic_cast<FinishPoint*>(&levelObject)) _finishPoint.Reset(finish);
    if (auto* camera = dynamic_cast<CameraPoint*>(&levelObject)) _cameraPoint.Reset(camera);
    _levelObjects.Add(eng::Ref<LevelObjectBase>(&levelObject));
    // An object that goes back to its pool before the clean-up (a pickup's life time) is forgotten,
    // so the clean-up never takes it from its next owner.
    LevelObjectBase* placed = &levelObject;
    levelObject.OnReturnToPoolAsObservable()
        .Subscribe([this, placed] { Forget(*placed); })
        .AddTo(_returnSubscriptions);
}

// Removes the object from the lists and single references that could still lead to it. The goal
// counters are left alone, so a return to the pool does not count as completing a goal.
void Chunk::Forget(LevelObjectBase& levelObject) {
    const eng::Ref<LevelObjectBase> placed(&levelObject);
    if (_levelObjects.Contains(placed)) _levelObjects.Remove(placed);
    if (auto* receiver = dynamic_cast<IDamageReceiver*>(&levelObject)) {
        const eng::Ref<IDamageReceiver> asReceiver(receiver);
        if (_aliveDamageReceivers.Contains(asReceiver)) _aliveDamageReceivers.Remove(asReceiver);
    }
    // A pooled object can be placed again later, and an old pair would then give it a stale
    // document index.
    std::erase_if(_documentIndices,
                  [&levelObject](const auto& item) { return item.first.Get() == &levelObject; });
    if (_finishPoint.Get() == &levelObject) _finishPoint.Reset();
    if (_cameraPoint.Get() == &levelObject) _cameraPoint.Reset();
}

void Chunk::RegisterSpawner(IChunkSpawner& spawner) {
    _enemiesCount += 1;
    _enemySpawners.emplace_back(&spawner);
    _spawnersCount += 1;
    // The chunk's list of living enemies merges the lists of its spawners; the Contains checks
    // keep one entry per enemy and make a removal of an absent enemy harmless.
    spawner.SpawnedEnemies()
        .ObserveAdd([this](int, EnemyBase* const& enemy) {
            if (!_aliveEnemies.Contains(enemy)) _aliveEnemies.Add(enemy);
        })
        .AddTo(_spawnerCompositeDisposable);
    spawner.SpawnedEnemies()
        .ObserveRemove([this](int, EnemyBase* const& enemy) {
            if (_aliveEnemies.Contains(enemy)) _aliveEnemies.Remove(enemy);
            CompleteKillGoalIfCleared();
        })
        .AddTo(_spawnerCompositeDisposable);
    spawner.IsSpawnCompleted()
        .Subscribe([this](const bool& completed) {
            if (!completed) return;
            // Counts the spawners still to finish. With two, the first completion leaves 1 and
            // returns; the second reaches 0 and announces that spawning is complete.
            _spawnersCount -= 1;
            if (_spawnersCount != 0) return;
            _enemiesSpawnIsComplete.SetValue(true);
            _onEnemiesSpawnComplete.Publish();
            // The last enemy may have left before the last spawner finished.
            CompleteKillGoalIfCleared();
        })
        .AddTo(_spawnerCompositeDisposable);
}

// An empty enemy list is not enough, since it can also occur between spawns; spawning must be
// complete too. The check runs after each enemy removal and after the last spawner finishes,
// because either can come last.
void Chunk::CompleteKillGoalIfCleared() {
    if (_goalType == GoalTypes::Kill && _enemiesSpawnIsComplete.Value() && _aliveEnemies.Empty())
        _goalsIsComplete.SetValue(true);
}

void Chunk::PlayerEntering() {
    _onPlayerEntering.Publish();
}

void Chunk::Cleanup() {
    // Subscriptions go before any object is returned. Otherwise each return would call Forget
    // during the loop, and enemies leaving their spawners could complete a kill goal in a chunk
    // being taken down.
    _returnSubscriptions.Clear();
    _spawnerCompositeDisposable.Clear();
    _compositeDisposable.Clear();
    _enemySpawners.clear();
    _finishPoint.Reset();
    _cameraPoint.Reset();
    // The loop removes entries from _levelObjects, so it has to walk a copy.
    const std::vector<eng::Ref<LevelObjectBase>> snapshot = _levelObjects.Items();
    for (const eng::Ref<LevelObjectBase>& levelObject : snapshot) {
        // One destroyed since it was placed has nothing left to return.
        if (!levelObject) continue;
        // The object leaves the list before it goes back to the pool, so the list does not offer
        // an object that may already have another owner.
        _levelObjects.Remove(levelObject);
        levelObject->ReturnToPool();
    }
    // Drops the references to destroyed objects that the loop skipped.
    _levelObjects.Clear();
    // The receivers went back to the pool with the objects: nobody may pick them as targets.
    _aliveDamageReceivers.Clear();
    _documentIndices.clear();
    if (LevelObjectBase* environment = _environment.Value().Get()) {
        // Cleared before the return, for the same reason as the list entries above.
        _environment.SetValue(nullptr);
        environment->ReturnToPool();
    }
}

}  // namespace game
