/*
 * Turns a fire request into strikes on one receiver. SingleShot needs a carrier and a target point
 * that passes the reach test, then Fire launches one missile per slot. The receiver is read at
 * that moment, so it must be set before the shot.
 */
#include "game/combat/weapons/MeleeWeapon.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/actors/Actor.h"
#include "game/combat/missiles/MeleeMissile.h"

namespace game {

void MeleeWeapon::SetDamageReceiver(IDamageReceiver* targetDamageReceiver) {
    _targetDamageReceiver.Reset(targetDamageReceiver);
}

void MeleeWeapon::SingleShot() {
    if (!HasCarrierToFire()) return;
    if (CanShootAtEnemy()) Fire();
}

void MeleeWeapon::Fire() {
    Actor* carrier = Carrier();
    if (!carrier) return;
    if (_missileSettings.empty()) WarnEmptySettingsOnce();
    eng::Vector3 dir = (_targetPos - carrier->Transform().Position()).Normalized();
    // A target point exactly at the carrier's position gives no direction, so the carrier's own
    // facing is used.
    if (dir == eng::Vector3::Zero()) dir = carrier->Transform().Forward();
    const eng::Quaternion left = eng::Quaternion::AngleAxis(-0.5f * _shotGroupingAngle, eng::Vector3::Up());
    const eng::Quaternion right = eng::Quaternion::AngleAxis(0.5f * _shotGroupingAngle, eng::Vector3::Up());
    for (const MissileSettings& settings : _missileSettings) {
        // An angle of 30 spreads strikes from -15 to +15 degrees; the slot's RandomRotation plays
        // no part.
        const eng::Vector3 forward = eng::Quaternion::Slerp(left, right, eng::Random::Value()) * dir;
        MissileBase* missile = RentMissile(settings, forward);
        if (!missile) continue;
        // Any missile gets its flight (and so its lifetime); only a strike is aimed at the receiver.
        missile->Init(carrier, _firingRange);
        // Init may already have sent the missile back to its pool, and an idle one must not
        // receive a target.
        if (auto* strike = dynamic_cast<MeleeMissile*>(missile); strike && !strike->IsIdleInPool()) {
            strike->SetTarget(_targetDamageReceiver.Get());
        }
    }
}

void MeleeWeapon::OnBeforeRentFromPool() {
    WeaponBase::OnBeforeRentFromPool();
    _targetDamageReceiver.Reset();
}

void MeleeWeapon::OnReturnToPool() {
    WeaponBase::OnReturnToPool();
    _targetDamageReceiver.Reset();
}

}  // namespace game
