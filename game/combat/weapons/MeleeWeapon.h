// A hand-to-hand weapon (a blade, a bat). It strikes only when its target point
// passes the reach test, and each strike hits the receiver its controller gave
// it at once. A rent forgets the previous life's receiver.
#pragma once

#include "engine/core/Ref.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class MeleeWeapon : public WeaponBase {
public:
    /// The receiver the next strike hits; set by the controller every frame (nullptr: none).
    void SetDamageReceiver(IDamageReceiver* targetDamageReceiver);
    IDamageReceiver* DamageReceiver() const { return _targetDamageReceiver.Get(); }

    /// Strikes only when CanShootAtEnemy().
    void SingleShot() override;
    void OnBeforeRentFromPool() override;
    void OnReturnToPool() override;

protected:
    void Fire() override;

private:
    eng::Ref<IDamageReceiver> _targetDamageReceiver;
};

}  // namespace game
