#include "game/world/seats/TurretSeat.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Player.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void TurretSeat::Reflect(eng::Fields& f) {
    SeatBase::Reflect(f);
    f("_rotationRoot", _rotationRoot);
    f("_handlingSmoothTime", _handlingSmoothTime);
    f("_rotationSpeed", _rotationSpeed);
    f("_weapon", _weapon);
    f("_aimRoot", _aimRoot);
    f("_animator", _animator);
    f("_firingKeyName", _firingKeyName);
}

void TurretSeat::OnCreate() {
    SeatBase::OnCreate();
    if (const eng::Transform* root = _rotationRoot.Get()) _authoredTurn = root->LocalRotation();
    ShowAim(false);
}

void TurretSeat::OnAfterRentFromPool() {
    SeatBase::OnAfterRentFromPool();
    ShowAim(false);
    _handlingDirVelocity = eng::Vector3::Zero();
    // Each life starts with the gun where the template points it, not where the last gunner left it.
    if (eng::Transform* root = _rotationRoot.Get()) root->SetLocalRotation(_authoredTurn);
    _lookDirection = _rotationRoot ? _rotationRoot->Forward() : Transform().Forward();
}

void TurretSeat::ShowAim(bool shown) {
    if (eng::GameObject* aim = _aimRoot.Get()) aim->SetActive(shown);
}

void TurretSeat::SetActive(bool isActive) {
    _handlingDirVelocity = eng::Vector3::Zero();
    SeatBase::SetActive(isActive);
    ShowAim(isActive);
    _firingDisposable.Dispose();
    WeaponBase* weapon = _weapon.Get();
    if (weapon) weapon->AssignToActor(isActive ? Occupant() : nullptr);
    // A rate of 0 or less is a gun that is off, not a timer with a period of infinity or less.
    if (isActive && weapon && weapon->FireRate() > 0) {
        _firingDisposable = eng::Scheduler::Current().Every(1.0 / weapon->FireRate(), [this] { FireOnce(); });
    }
    if (eng::Animator* animator = _animator.Get()) {
        if (animator->HasParameter(_firingKeyName)) animator->SetBool(_firingKeyName, isActive);
    }
}

void TurretSeat::FireOnce() {
    WeaponBase* weapon = _weapon.Get();
    const Player* occupant = Occupant();
    // A fallen gunner's hands are off the trigger.
    if (!weapon || !occupant || occupant->IsDead()) return;
    weapon->SetTargetPosition(weapon->FirePosition() + weapon->FireForward());
    weapon->SingleShot();
}

void TurretSeat::OnHandling(const eng::Vector3& dir) {
    eng::Transform* root = _rotationRoot.Get();
    if (!root) return;
    const float dt = eng::Time::DeltaTime();
    _lookDirection =
        eng::Vector3::SmoothDamp(_lookDirection, dir, _handlingDirVelocity, _handlingSmoothTime, dt);
    // Only the sideways push steers: the gun keeps firing straight along its barrel.
    root->Rotate({0, dir.x * _rotationSpeed * dt, 0});
}

void TurretSeat::OnBeforeReturnToPool() {
    _firingDisposable.Dispose();
    SeatBase::OnBeforeReturnToPool();
}

void TurretSeat::OnDestroy() {
    _firingDisposable.Dispose();
    SeatBase::OnDestroy();
}

}  // namespace game
