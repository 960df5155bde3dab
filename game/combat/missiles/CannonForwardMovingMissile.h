// A cannon shell: flies like a bullet and, where its flight ends, damages and
// pushes every hostile receiver within its splash radius once.
#pragma once

#include "game/combat/missiles/ForwardMovingMissile.h"

namespace game {

class CannonForwardMovingMissile : public ForwardMovingMissile {
public:
    void HitComplete(const eng::Vector3& hitPos, const eng::Vector3& normal) override;
    void Reflect(eng::Fields& f) override;

    /// [Limit: >= 0] [Units: m]
    float Radius() const { return _radius; }

private:
    void Splash();

    float _radius = 2;  ///< Splash radius. [Limit: >= 0] [Units: m]
};

}  // namespace game
