// A spawner whose enemy is a goal of the chunk: the goal is complete once the
// boss it spawned has died. A boss spawner that spawned nothing reports an
// error and completes, so the level does not wait for a boss that never came.
#pragma once

#include "game/ai/spawners/EnemySpawner.h"
#include "game/combat/IGoalObject.h"

namespace game {

class BossSpawner : public EnemySpawner, public IGoalObject {
public:
    const eng::ReadOnlyObservableValue<bool>& IsComplete() const override { return _isCompeted; }

protected:
    void OnSpawnFinished(int spawnedCount) override;
};

}  // namespace game
