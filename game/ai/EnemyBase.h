// Every enemy of the level: an actor of the Dark side, put in play by an enemy
// spawner and removed from its collection when it dies. A dead enemy's agent
// stops where it fell.
#pragma once

#include "game/actors/Actor.h"

namespace game {

class EnemyBase : public Actor {
public:
    void OnCreate() override;
    /// A reused enemy walks again: the stop of its last death is lifted.
    void OnAfterRentFromPool() override;
};

}  // namespace game
