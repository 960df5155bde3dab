// The kill counter: enemies killed out of all the chunk's enemies, moved by the chunk's list of
// living enemies.
#pragma once

#include "game/ui/GameObjectiveUIBase.h"

namespace game {

class GameObjectiveUIKills final : public GameObjectiveUIBase {
public:
    int TotalEnemiesCount() const { return totalEnemiesCount; }

protected:
    void ActivateRoot(Chunk* chunk) override;

private:
    int totalEnemiesCount = 0;
};

}  // namespace game
