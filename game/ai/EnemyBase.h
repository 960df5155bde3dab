// Every enemy of the level: an actor of the Dark side, put in play by an enemy
// spawner and removed from its collection when it dies. A dead enemy's agent
// stops where it fell; a reused one walks again. Each life in play shows one
// health bar (when enabled); death and any return to the pool take it away.
#pragma once

#include "engine/core/Ref.h"
#include "game/actors/Actor.h"

namespace game {

class HealthBarController;

class EnemyBase : public Actor {
public:
    /// Whether the enemy shows a health bar over its head.
    bool HealthBarEnabled() const { return _healthBarEnabled; }

    void OnCreate() override;
    /// A reused enemy walks again: the stop of its last death is lifted.
    void OnAfterRentFromPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    /// The UI's health-bar controller (looked up again when gone), or nullptr.
    HealthBarController* HealthBars();
    void UnregisterHealthBar();

    bool _healthBarEnabled = true;
    eng::Ref<HealthBarController> _healthBarController;
};

}  // namespace game
