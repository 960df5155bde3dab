// Something that reacts to an impulse (a ragdoll throw, parts flying apart).
// Callers push right after MakeDamage on the same collider.
#pragma once

#include "engine/math/Vector3.h"

namespace game {

class IPushable {
public:
    virtual ~IPushable() = default;

    /// pushPos and pushDir in world space; forceAmount in the units of the pusher's authored force.
    virtual void Push(const eng::Vector3& pushPos, const eng::Vector3& pushDir, float forceAmount) = 0;
    virtual eng::Vector3 GetWorldPos() const = 0;
};

}  // namespace game
