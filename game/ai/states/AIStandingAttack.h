// Stands and fights: while a target is in range the actor turns in place
// toward it (at its agent's angular speed) and its weapon controller does the
// shooting once the aim is within the shot angle. It lets go once no target is
// in range, or when it found none on entry.
#pragma once

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"
#include "game/ai/HeldTarget.h"

namespace game {

class WeaponController;

class AIStandingAttack : public AIStateBase {
public:
    /// The target held now, or nullptr.
    IDamageReceiver* Target() const { return _targetDamageReceiver.Get(); }

    bool CanEnter() override;
    bool CanExit() override { return _canExit; }
    void EnterState() override;
    void ExitState() override;
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

protected:
    void StopRunning() override;

private:
    /// Refreshes the held target from the shooting range; true when there is one.
    bool TargetInRange();
    void AttackStep();
    void LetGo();

    /// Added to the controller's firing range for the entry test. [Units: m]
    float _weaponDistDelta = -1;
    /// Report Moving while turning by at least _sendMoveMinAngle (the legs step round).
    bool _sendMoveOnRotate = false;
    /// [Units: degrees]
    float _sendMoveMinAngle = 10;
    eng::Ref<WeaponController> _weaponController;

    bool _canExit = true;
    float _rotationSpeed = 0;  ///< Radians per second, from the agent on entry.
    float _shootingRange = 0;  ///< The controller's firing range. [Units: m]
    eng::Subscription _step;
    HeldTarget _targetDamageReceiver;
};

}  // namespace game
