// The boss cannon's script: a looping list of phases (Idle, Aiming, Firing),
// each lasting its own time. While Aiming the boss turns toward the player;
// while Firing (in play) its controller is set to Shoot and the shooting
// animation fires, each shell flying where the boss faces. It never lets go by
// itself. A boss without phases idles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"

namespace game {

class ManualWeaponController;

class AIBossCannonState : public AIStateBase {
public:
    enum class SubStates : int32_t { Idle = 0, Aiming = 1, Firing = 2 };
    struct StateConfig {
        SubStates SubState = SubStates::Idle;
        float Duration = 1;  ///< [Limit: <= 0 moves on the next frame] [Units: s]

        void Reflect(eng::Fields& f);
    };

    /// The phase running now (Idle without phases).
    SubStates CurrentPhase() const;
    int CurrentPhaseIndex() const { return _curSubStateIndex; }

    bool CanEnter() override { return _weaponController && ActorAlive(); }
    bool CanExit() override { return _canExit; }
    void EnterState() override;
    void ExitState() override;
    void OnCreate() override;
    void LateUpdate() override;
    void Reflect(eng::Fields& f) override;

protected:
    void StopRunning() override;

private:
    void RunPhase();
    void SetAttacking(bool shoot) const;
    /// Every weapon's target point: straight ahead of the boss, level, at the weapon's range.
    void AimWeaponsAhead() const;

    eng::Ref<ManualWeaponController> _weaponController;
    std::vector<StateConfig> _subStates;
    bool _canExit = false;
    int _curSubStateIndex = 0;
    eng::Subscription _phaseTimer;
};

}  // namespace game
