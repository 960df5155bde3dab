// A turret that does not track: it shoots straight ahead (NoTarget) or spins
// about its own up axis while shooting (RotatingAround), for as long as its
// target lives, the session plays and the target test passes.
#pragma once

#include <cstdint>

#include "game/ai/states/AITurretBase.h"

namespace game {

class AITurretNoTarget : public AITurretBase {
public:
    enum class TurretType : int32_t { NoTarget = 0, RotatingAround = 1 };

    bool CanEnter() override;
    bool CanExit() override { return _canExit; }
    void EnterState() override;
    void ExitState() override;
    void Reflect(eng::Fields& f) override;

private:
    void Step();

    TurretType _turretType = TurretType::NoTarget;
    /// Keep firing at any distance while the target lives.
    bool _ignoreDistToTarget = false;
};

}  // namespace game
