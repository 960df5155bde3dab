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
}

}  // namespace game
