// The playable piece of a level on the field: built by the session from a
// chunk document, it places and registers every level object of the document
// and the environment, builds the navigation mesh under them, starts the enemy
// spawners, tracks the enemies alive in it, counts its goals and reports when
// they are met, and tells where the player starts and where the finish is.
// Goal state only moves forward; Cleanup returns every placed object to the
// pool and the session destroys the chunk right after.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/rx/EventStream.h"
#include "engine/rx/ObservableList.h"
#include "engine/rx/ObservableValue.h"
#include "engine/rx/SubscriptionGroup.h"
#include "game/world/ChunkData.h"
#include "game/world/GoalTypes.h"

namespace game {

class CameraPoint;
class EnemyBase;
class FinishPoint;
class GameManager;
class IChunkSpawner;
class IDamageReceiver;
class LevelObjectBase;
class LevelObjectsConfig;
class Pool;

class Chunk : public eng::Component {
public:
    /// Builds the chunk with the catalogue of the session's configuration. chunkData nullptr
    /// (a missing or broken document) is logged and gives an empty chunk around the environment.
    void Construct(const ChunkData* chunkData, eng::GameObject* environmentTemplate, int progress);
    /// As above with a given catalogue (tools and tests that run without a session).
    void Construct(const ChunkData* chunkData, eng::GameObject* environmentTemplate, int progress,
                   LevelObjectsConfig* catalogue);
    /// Registers one placed object: spawners, goal objects, the finish and camera points.
    void RegisterLevelObject(LevelObjectBase& levelObject);
    /// Returns every placed object and the environment to the pool.
    void Cleanup();
    /// Announces that the player has entered the chunk (start of play, a check point).
    void PlayerEntering();

    const eng::ObservableList<eng::Ref<LevelObjectBase>>& LevelObjects() const { return _levelObjects; }
    const std::vector<eng::Ref<IChunkSpawner>>& EnemySpawners() const { return _enemySpawners; }
    /// Raw pointers, safe because a spawner removes an enemy from its list (and so from this
    /// one) when the enemy dies or leaves play, before it goes back to its pool.
    const eng::ObservableList<EnemyBase*>& AliveEnemies() const { return _aliveEnemies; }
    const eng::ObservableList<eng::Ref<IDamageReceiver>>& AliveDamageReceivers() const {
        return _aliveDamageReceivers;
    }
    const eng::ReadOnlyObservableValue<eng::Ref<LevelObjectBase>>& EnvironmentObject() const {
        return _environment;
    }
    /// The last registered finish point (nullptr when none or after Cleanup).
    FinishPoint* GetFinishPoint() const { return _finishPoint.Get(); }
    /// The last registered camera point (nullptr when none or after Cleanup).
    CameraPoint* GetCameraPoint() const { return _cameraPoint.Get(); }
    /// The document index an object was placed from; -1 for an object not placed from the document.
    int DocumentIndexOf(const LevelObjectBase* levelObject) const;

    /// Playfield extent in metres: X across, Y along.
    eng::Vector2 Size() const { return {_size.x, _size.y}; }
    void SetSize(const eng::Vector2& size) { _size = {size.x, size.y, 0}; }
    /// The player's start relative to the chunk origin.
    eng::Vector3 StartPosition() const { return _startPos; }
    void SetStartPosition(const eng::Vector3& startPos) { _startPos = startPos; }
    eng::Vector3 StartPositionWorld() const;
    GoalTypes GoalType() const { return _goalType; }
    /// One per registered spawner.
    int EnemiesCount() const { return _enemiesCount; }
    const eng::ReadOnlyObservableValue<int>& GoalsTotal() const { return _goalsTotal; }
    const eng::ReadOnlyObservableValue<int>& GoalsLeft() const { return _goalsLeft; }
    const eng::ReadOnlyObservableValue<bool>& EnemiesSpawnIsComplete() const {
        return _enemiesSpawnIsComplete;
    }
    const eng::ReadOnlyObservableValue<bool>& GoalsIsComplete() const { return _goalsIsComplete; }
    const eng::EventStream<>& OnPlayerEnteringAsObservable() const { return _onPlayerEntering; }
    const eng::EventStream<>& OnEnemiesSpawnCompleteAsObservable() const { return _onEnemiesSpawnComplete; }

    float StageStartDuration = 0.5f;  ///< Seconds of the stage-start state for this chunk.
    int ProgressNum = 0;              ///< The progress value the chunk was built for.

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PlaceLevelObjects(const ChunkData& chunkData, LevelObjectsConfig* catalogue);
    void PlaceEnvironment(eng::GameObject* environmentTemplate);
    void BuildNavMesh();
    void RegisterSpawner(IChunkSpawner& spawner);
    void CompleteKillGoalIfCleared();
    /// Drops an object that went back to its pool on its own from every list.
    void Forget(LevelObjectBase& levelObject);

    eng::Vector3 _size;      ///< The document's Size as (X, Y, 0).
    eng::Vector3 _startPos;  ///< Relative to the chunk origin.
    GoalTypes _goalType = GoalTypes::Kill;
    eng::SubscriptionGroup _compositeDisposable;         // goal objects
    eng::SubscriptionGroup _spawnerCompositeDisposable;  // enemy spawners
    eng::SubscriptionGroup _returnSubscriptions;         // placed objects going back to their pool
    eng::ObservableList<eng::Ref<LevelObjectBase>> _levelObjects;
    std::vector<eng::Ref<IChunkSpawner>> _enemySpawners;
    eng::ObservableList<EnemyBase*> _aliveEnemies;
    eng::ObservableList<eng::Ref<IDamageReceiver>> _aliveDamageReceivers;
    eng::ObservableValue<eng::Ref<LevelObjectBase>> _environment;
    eng::Ref<FinishPoint> _finishPoint;
    eng::Ref<CameraPoint> _cameraPoint;
    std::vector<std::pair<eng::Ref<LevelObjectBase>, int>> _documentIndices;
    eng::EventStream<> _onPlayerEntering;
    eng::ObservableValue<bool> _enemiesSpawnIsComplete{false};
    eng::ObservableValue<bool> _goalsIsComplete{false};
    eng::EventStream<> _onEnemiesSpawnComplete;
    int _spawnersCount = 0;
    int _enemiesCount = 0;
    eng::ObservableValue<int> _goalsTotal{0};
    eng::ObservableValue<int> _goalsLeft{0};
    eng::Ref<Pool> _pool;
    eng::Ref<GameManager> _gameManager;
};

}  // namespace game
