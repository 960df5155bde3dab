/*
 * Keeps one marker object on the spot the soldier is aiming at and shakes the camera when his
 * bare-handed blow lands. OnStart creates the marker hidden, LateUpdate moves it after the base
 * class's late pass, and OnDestroy removes it. The marker's active flag doubles as the state that
 * tells a newly found target from one already being followed.
 */
#include "game/combat/controllers/PlayerWeaponController.h"
#include "game/camera/CameraController.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/Actor.h"
#include "game/combat/IDamageReceiver.h"

namespace game {

void PlayerWeaponController::Reflect(eng::Fields& f) {
    SingleTargetWeaponController::Reflect(f);
    f("_aimTemplate", _aimTemplate);
    f("_aimSmoothTime", _aimSmoothTime);
    f("meleeCamShake", meleeCamShake);
}

void PlayerWeaponController::OnMeleeBlowLanded() {
    if (CameraController* cameras = CameraController::Instance()) cameras->Shake(meleeCamShake);
}

void PlayerWeaponController::OnStart() {
    SingleTargetWeaponController::OnStart();
    eng::GameObject* aimTemplate = _aimTemplate.Get();
    // The _aim test keeps a second OnStart from creating another marker. Without a template the
    // controller works with no marker, since the methods below accept a null one.
    if (!aimTemplate || _aim) return;
    eng::GameObject* aim = eng::Instantiate(*aimTemplate, nullptr);
    if (!aim) return;
    aim->SetActive(false);
    _aim.Reset(aim);
}

void PlayerWeaponController::OnDestroy() {
    if (eng::GameObject* aim = _aim.Get()) eng::Destroy(aim);
    _aim.Reset();
    SingleTargetWeaponController::OnDestroy();
}

bool PlayerWeaponController::AimIsVisible() const {
    const eng::GameObject* aim = _aim.Get();
    return aim && aim->ActiveSelf();
}

void PlayerWeaponController::SetAimIsVisible(bool visible) {
    eng::GameObject* aim = _aim.Get();
    if (aim && aim->ActiveSelf() != visible) aim->SetActive(visible);
}

void PlayerWeaponController::ResetForReuse() {
    SingleTargetWeaponController::ResetForReuse();
    _aimVelocity = eng::Vector3::Zero();
    SetAimIsVisible(false);
}

void PlayerWeaponController::LateUpdate() {
    SingleTargetWeaponController::LateUpdate();
    UpdateAimMarker();
}

void PlayerWeaponController::UpdateAimMarker() {
    eng::GameObject* aim = _aim.Get();
    if (!aim) return;
    if (CurrentGameState() != GameStates::Game || ActorIsDead()) {
        SetAimIsVisible(false);
        return;
    }
    eng::Vector3 point;
    float smoothTime = _aimSmoothTime;
    const IDamageReceiver* melee = MeleeTarget();
    const IDamageReceiver* target = Target();
    // A live melee target wins over the shooting target. Its position is read fresh, while the
    // shooting branch uses the position stored by Update.
    if (melee && !melee->IsDead()) {
        point = melee->GetWorldPos();
    } else if (target && !target->IsDead()) {
        point = _currentTargetPosition;
        // Slow motion slows the marker with the game; fast play speeds it up.
        smoothTime *= eng::Time::TimeScale();
    } else {
        SetAimIsVisible(false);
        return;
    }
    eng::Transform& marker = aim->Transform();
    // A hidden marker jumps straight to the point with zero velocity; smoothing from its old place
    // would drag it across the ground from an earlier target.
    if (!AimIsVisible()) {
        marker.SetPosition(point);
        _aimVelocity = eng::Vector3::Zero();
        SetAimIsVisible(true);
        return;
    }
    marker.SetPosition(
        eng::Vector3::SmoothDamp(marker.Position(), point, _aimVelocity, smoothTime, eng::Time::DeltaTime()));
}

}  // namespace game
