/*
 * Two per-frame paths run side by side: the step a derived state hands to StartFiring, and
 * Cadence, which Update calls while the state is active. They meet in _subState and the held
 * target, which decide whether the weapons fire. StopRunning resets both.
 */
#include "game/ai/states/AITurretBase.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"
#include "game/actors/Actor.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/controllers/ManualWeaponController.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

void AITurretBase::Reflect(eng::Fields& f) {
    AIStateBase::Reflect(f);
    f("_weaponController", _weaponController);
    f("_distToTarget", _distToTarget);
    f("_rotationSpeed", _rotationSpeed);
    f("_towerTransform", _towerTransform);
}

void AITurretBase::OnCreate() {
    AIStateBase::OnCreate();
    if (!_weaponController) {
        if (Actor* actor = GetActor())
            _weaponController.Reset(actor->GameObject().GetComponentInChildren<ManualWeaponController>(true));
    }
}

// A new target is sought within the weapon's firing range, but the test passes on _distToTarget.
// With 10 m and 5 m, a target at 7 m is taken and held, yet the test fails until it is within 5 m.
bool AITurretBase::TargetTest(bool ignoreDistance) {
    if (!HeldTargetAlive()) {
        const ManualWeaponController* controller = _weaponController.Get();
        if (IDamageReceiver* target = controller ? BestTarget(controller->FiringRange()) : nullptr)
            _target.Set(target);
    }
    if (!HeldTargetAlive()) return false;
    if (ignoreDistance) return true;
    return eng::Vector3::Distance(_target.Get()->GetWorldPos(), Transform().Position()) <= _distToTarget;
}

void AITurretBase::SetAttacking(bool shoot) const {
    if (ManualWeaponController* controller = _weaponController.Get())
        controller->SetAttackingState(shoot ? AttackingStates::Shoot : AttackingStates::Idle);
}

eng::Transform& AITurretBase::Tower() {
    if (eng::Transform* tower = _towerTransform.Get()) return *tower;
    if (Actor* actor = GetActor()) return actor->Transform();
    return Transform();
}

void AITurretBase::StartFiring(std::function<void()> step) {
    AIStateBase::EnterState();
    _canExit = false;
    _step.Dispose();
    if (!HeldTargetAlive()) return;
    SetAttacking(true);
    _step = eng::Scheduler::Current().EveryUpdate(std::move(step));
}

void AITurretBase::Update() {
    if (_isActive) Cadence(eng::Time::DeltaTime());
}

float AITurretBase::ShotPeriod() const {
    const ManualWeaponController* controller = _weaponController.Get();
    if (!controller) return 0;
    for (const eng::Ref<WeaponBase>& weapon : controller->Weapons()) {
        if (weapon) return weapon->FireRate();
    }
    return 0;
}

void AITurretBase::Cadence(float dt) {
    if (!ActorAlive() || !HeldTargetAlive()) return;
    const float period = ShotPeriod();
    if (_subState == SubState::Idle) {
        // Idle keeps the countdown full, so the first shot comes a whole period after leaving
        // Idle.
        _timeSinceLastShot = period;
        return;
    }
    if (!(period > 0)) return;
    // The value counts down. With a period of 0.5 s and frames of 0.2 s it goes 0.3, 0.1, -0.1 and
    // fires on the third frame; the overrun is dropped when the period is set again.
    _timeSinceLastShot -= dt;
    if (_timeSinceLastShot > 0) return;
    // A positive period means ShotPeriod found a controller, so it can be used here without a
    // test. The loop runs on a copy, so a shot that changes the controller's list does not disturb
    // it.
    const std::vector<eng::Ref<WeaponBase>> weapons = _weaponController->Weapons().Items();
    for (const eng::Ref<WeaponBase>& weapon : weapons) {
        if (WeaponBase* w = weapon.Get()) w->SingleShot();
    }
    _timeSinceLastShot = period;
}

void AITurretBase::StopRunning() {
    _step.Dispose();
    _canExit = true;
    _subState = SubState::Idle;
    _timeSinceLastShot = 0;
    _target.Clear();
}

}  // namespace game
