// What both turret states share: a manual weapon controller they drive, the
// held target (kept until it dies), the turning tower, the target test and the
// turret's own firing cadence. While the state is current and the target
// lives, a Firing or Rotate turret pulls every weapon's trigger once per
// period, the first weapon's fire rate read as seconds between shots. A
// turret without weapons, or whose period is 0 or less, does not shoot.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "game/ai/AIStateBase.h"
#include "game/ai/HeldTarget.h"

namespace eng {
class Transform;
}

namespace game {

class ManualWeaponController;

class AITurretBase : public AIStateBase {
public:
    enum class SubState : int32_t { Idle = 0, Firing = 1, Rotate = 2 };

    SubState CurrentSubState() const { return _subState; }
    IDamageReceiver* Target() const { return _target.Get(); }
    ManualWeaponController* Controller() const { return _weaponController.Get(); }
    /// Seconds left until the next shot.
    float TimeToNextShot() const { return _timeSinceLastShot; }

    void OnCreate() override;
    void Update() override;
    void Reflect(eng::Fields& f) override;

protected:
    /// Takes a new best target when the held one is gone; passes when it is alive and (unless
    /// ignoreDistance) within _distToTarget.
    bool TargetTest(bool ignoreDistance);
    bool HeldTargetAlive() const { return _target.Alive(); }
    /// Shoot, and step every frame while current (nothing when the held target is gone).
    void StartFiring(std::function<void()> step);
    void SetAttacking(bool shoot) const;
    /// The part that turns: the tower, else the actor, else the state itself.
    eng::Transform& Tower();
    void StopRunning() override;

    eng::Ref<ManualWeaponController> _weaponController;
    /// [Limit: >= 0] [Units: m]
    float _distToTarget = 5;
    /// [Units: degrees/s]
    float _rotationSpeed = 100;
    SubState _subState = SubState::Idle;
    eng::Ref<eng::Transform> _towerTransform;
    bool _canExit = true;
    eng::Subscription _step;
    float _timeSinceLastShot = 0;

private:
    void Cadence(float dt);
    /// The first weapon's fire rate read as a period; 0 or less when there is none.
    float ShotPeriod() const;

    HeldTarget _target;
};

}  // namespace game
