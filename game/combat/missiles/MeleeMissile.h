// An invisible strike: hits its target once when the target's aim point is
// within reach of the strike or of its owner, else waits for its lifetime.
#pragma once

#include <limits>

#include "engine/core/Ref.h"
#include "game/combat/IDamageReceiver.h"
#include "game/combat/missiles/MissileBase.h"

namespace game {

class MeleeMissile : public MissileBase {
public:
    float GetMissileSpeed() const override { return std::numeric_limits<float>::max(); }
    void Init(Actor* owner, float range) override;
    /// Sets the receiver and tries the strike at once.
    void SetTarget(IDamageReceiver* target);
    /// Strikes when in reach; a strike that has landed never lands again in this flight.
    void TryToHit();
    void OnBeforeRentFromPool() override;
    void Reflect(eng::Fields& f) override;

    IDamageReceiver* Target() const { return _target.Get(); }

private:
    float _distance = 1;  ///< Reach from the strike or its owner. [Limit: >= 0] [Units: m]
    eng::Vector3 _targetAimPos = eng::Vector3::Zero();
    eng::Ref<IDamageReceiver> _target;
};

}  // namespace game
