// Turns the visual owner's movement into a two-axis blend relative to its
// facing (MoveX: right is 1, MoveY: ahead is 1) and a "moving" flag. When the
// owner stops, the blend fades to zero over the release time.
#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "game/actors/bridges/ActorParamsToAnimator.h"

namespace game {

class ActorMovingDirectionToAnimator : public ActorParamsToAnimator {
public:
    /// The blend written last: x is MoveX, z is MoveY.
    const eng::Vector3& Blend() const { return _targetVal; }
    /// The blend of a displacement against a facing, both flat.
    static eng::Vector3 LocalBlend(const eng::Vector3& facing, const eng::Vector3& direction);

    void LateUpdate() override;
    void Reflect(eng::Fields& f) override;

protected:
    void FollowOwner(Actor& owner, eng::SubscriptionGroup& subscriptions) override;

private:
    std::string _xKeyName = "MoveX";
    std::string _yKeyName = "MoveY";
    float _releaseSmoothTime = 0.4f;  ///< Seconds to fade after stopping. [Limit: >= 0]
    float _magnitudeToEnableMoving =
        0.0f;  ///< Displacement per frame above which "moving" is set. [Units: m]
    eng::Vector3 _targetVal = eng::Vector3::Zero();
    eng::Vector3 _smoothVel = eng::Vector3::Zero();
};

}  // namespace game
