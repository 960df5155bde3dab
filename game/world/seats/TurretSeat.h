// A mounted gun the soldier sits at: the joystick's sideways push turns it and,
// while occupied, it fires straight along its fire point on its own timer, the
// soldier credited with every hit. The aim root (the sight line on the ground)
// is shown exactly while someone sits at it.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Subscription.h"
#include "game/world/seats/SeatBase.h"

namespace eng {
class Animator;
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class WeaponBase;

class TurretSeat : public SeatBase {
public:
    /// The steering direction smoothed over the handling smooth time.
    const eng::Vector3& LookDirection() const { return _lookDirection; }
    WeaponBase* Weapon() const { return _weapon.Get(); }
    /// True while the firing timer runs.
    bool IsFiring() const { return !_firingDisposable.IsDisposed(); }

    void SetActive(bool isActive) override;
    void OnHandling(const eng::Vector3& dir) override;

    void OnCreate() override;
    void OnAfterRentFromPool() override;
    void OnBeforeReturnToPool() override;
    void OnDestroy() override;
    void Reflect(eng::Fields& f) override;

private:
    void ShowAim(bool shown);
    void FireOnce();

    eng::Ref<eng::Transform> _rotationRoot;  ///< Turned by the joystick; may be absent (no turning).
    /// Seconds over which the look direction follows the joystick. [Limit: >= 0] [Units: s]
    float _handlingSmoothTime = 0.1f;
    /// Turn at a full sideways push. [Units: degrees/s]
    float _rotationSpeed = 180;
    eng::Ref<WeaponBase> _weapon;             ///< Fires every 1 / fire rate s; a rate <= 0 never fires.
    eng::Ref<eng::GameObject> _aimRoot;       ///< Shown while occupied.
    eng::Ref<eng::Animator> _animator;        ///< Optional.
    std::string _firingKeyName = "IsFiring";  ///< Bool parameter set to the occupied state.

    eng::Quaternion _authoredTurn = eng::Quaternion::Identity();  ///< The rotation root's, as authored.
    eng::Vector3 _lookDirection = eng::Vector3::Forward();
    eng::Vector3 _handlingDirVelocity = eng::Vector3::Zero();
    eng::Subscription _firingDisposable;
};

}  // namespace game
