/*
 * Launches each slot's missile along the fire point's forward, ignoring the target point and
 * spread settings; every launch restarts the Firing countdown inherited from the base.
 */
#include "game/combat/weapons/TurretWeapon.h"

#include "game/combat/missiles/MissileBase.h"

namespace game {

void TurretWeapon::Fire() {
    if (!HasCarrierToFire()) return;
    if (_missileSettings.empty()) WarnEmptySettingsOnce();
    const eng::Vector3 forward = FireForward();
    for (const MissileSettings& settings : _missileSettings) {
        MissileBase* missile = RentMissile(settings, forward);
        if (!missile) continue;
        missile->Init(Carrier(), _firingRange);
        MarkFiring();
    }
}

}  // namespace game
