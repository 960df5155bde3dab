// A turret's gun: always within reach, fires straight along its fire point's
// forward without spread and without a shot sound.
#pragma once

#include "game/combat/weapons/WeaponBase.h"

namespace game {

class TurretWeapon : public WeaponBase {
public:
    bool CanShootAtEnemy() const override { return true; }

protected:
    void Fire() override;
};

}  // namespace game
