// A turret that tracks its target: the tower turns toward it at the turret's
// turning speed, and it shoots while the target is in range and some barrel
// has a clear line. With every barrel blocked it keeps turning (Rotate) and
// its controller stays Idle.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "game/ai/states/AITurretBase.h"

namespace game {

class AITurretPlayerTarget : public AITurretBase {
public:
    /// Some weapon's barrel line, up to _distToTarget, meets none of the blocking layers.
    bool Reachable() const;

    bool CanEnter() override;
    bool CanExit() override { return _canExit; }
    void EnterState() override;
    void ExitState() override;
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    void Step();

    /// Names of the layers that block a barrel's line ("Obstacle", ...).
    std::vector<std::string> _raycastCollision;
    eng::LayerMask _blockingMask;
};

}  // namespace game
