// Every enemy of the level: an actor of the Dark side, put in play by an enemy
// spawner and removed from its collection when it dies. A dead enemy's agent
// stops where it fell; a reused one walks again.
#pragma once

#include "game/actors/Actor.h"

namespace game {

class EnemyBase : public Actor {
public:
    /// Whether the enemy shows a health bar over its head.
    bool HealthBarEnabled() const { return _healthBarEnabled; }

    void OnCreate() override;
    /// A reused enemy walks again: the stop of its last death is lifted.
    void OnAfterRentFromPool() override;
    void Reflect(eng::Fields& f) override;

private:
    bool _healthBarEnabled = true;
};

}  // namespace game
