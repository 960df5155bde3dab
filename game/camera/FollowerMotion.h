// The one step every camera-target follower takes after the frame's updates:
// a critically damped glide towards its goal on unscaled time (the rig keeps
// moving while drawing freezes the game), or a jump when it is not to glide.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/core/GameStates.h"

namespace game {

class FollowerMotion {
public:
    /// Moves transform towards goal; smoothTime <= 0 jumps there. Seconds.
    void Step(eng::Transform& transform, const eng::Vector3& goal, float smoothTime);
    /// Forgets the glide's speed (after a jump or a new target).
    void Reset() { _velocity = eng::Vector3::Zero(); }

    /// True when the session's current state is listed.
    static bool CurrentStateIn(const std::vector<GameStates>& states);

private:
    eng::Vector3 _velocity = eng::Vector3::Zero();
};

}  // namespace game
