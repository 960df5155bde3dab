#include "game/ui/GameObjectiveUIKills.h"

#include "game/world/Chunk.h"

namespace game {

void GameObjectiveUIKills::ActivateRoot(Chunk* chunk) {
    // The previous chunk's enemy count must not keep writing into this counter.
    _goalCompositeDisposable.Clear();
    const bool mine = chunk && chunk->GoalType() == _goalType;
    SetRootActive(mine);
    if (!mine) return;
    totalEnemiesCount = chunk->EnemiesCount();
    chunk->AliveEnemies()
        .ObserveCountChanged(
            [this](int alive) { SetCounterText(FormatCount(totalEnemiesCount - alive, totalEnemiesCount)); })
        .AddTo(_goalCompositeDisposable);
    // Spawners usually fill the chunk before it becomes current: show that count at once. With
    // nobody spawned yet the authored text stays until the first enemy appears.
    if (const int alive = chunk->AliveEnemies().Count(); alive > 0)
        SetCounterText(FormatCount(totalEnemiesCount - alive, totalEnemiesCount));
}

}  // namespace game
