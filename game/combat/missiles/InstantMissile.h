// A hit-scan shot: on the first frame after launch one ray along the weapon's
// range decides the hit. Only actors take damage; anything else on the mask
// just blocks the shot.
#pragma once

#include <limits>

#include "game/combat/missiles/MissileBase.h"

namespace game {

class InstantMissile : public MissileBase {
public:
    float GetMissileSpeed() const override { return std::numeric_limits<float>::max(); }
    void Init(Actor* owner, float range) override;
    void Update() override;
    void OnBeforeRentFromPool() override;

    const eng::Vector3& EndPoint() const { return _endPoint; }

protected:
    /// Casts the shot, damages an actor it meets and ends the flight there.
    void Shoot();

    eng::Vector3 _endPoint = eng::Vector3::Zero();
    eng::Vector3 _endNormal = eng::Vector3::Zero();
    bool _pendingShot = false;  ///< The shot waits for the frame after its launch.
};

}  // namespace game
