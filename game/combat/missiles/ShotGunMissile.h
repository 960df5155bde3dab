// One shotgun pellet: a hit-scan shot that leaves a tracer line from the muzzle
// to where it ended. The tracer is its own pooled effect, so it outlives the
// pellet, which is back in its pool the moment the shot ends.
#pragma once

#include "game/combat/missiles/InstantMissile.h"

namespace game {

class ShotGunMissile : public InstantMissile {
public:
    void HitComplete(const eng::Vector3& hitPos, const eng::Vector3& normal) override;
    void Reflect(eng::Fields& f) override;

private:
    eng::AssetRef<eng::GameObject> _tracerTemplate;  ///< A TracerFx template.
};

}  // namespace game
