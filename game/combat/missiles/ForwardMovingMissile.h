// A bullet that flies straight along its projectile visual's forward at a fixed
// speed in scaled time (slow motion slows it). Each frame it probes the segment
// it just crossed, so a fast bullet at a high time scale cannot skip through a
// wall or an actor. A stopper ends the flight; anything else it damages and
// passes. An enemy bullet can warn the session that the player is about to be
// hit (the slow-motion alert).
#pragma once

#include "engine/math/Curve.h"
#include "engine/physics/RaycastHit.h"
#include "game/combat/missiles/MissileBase.h"

namespace game {

class ForwardMovingMissile : public MissileBase {
public:
    float GetMissileSpeed() const override { return _speed; }
    void Init(Actor* owner, float range) override;
    void Update() override;
    void Reflect(eng::Fields& f) override;

    /// [Limit: >= 0] [Units: m/s]
    float Speed() const { return _speed; }

protected:
    /// Probes along dir (unit) from 0.25 m behind `from` over the distance travelled this step plus
    /// 0.25 m, never less than the classic half-metre: damages what it touches, a stopper ends the
    /// flight.
    void HitStep(const eng::Vector3& from, const eng::Vector3& dir, float travelled);
    /// The push multiplier at a distance from the start of the flight.
    float ForceAt(float distance) const { return _forceCurve.Evaluate(distance); }

    // Authored
    float _speed = 10;                                       ///< [Limit: >= 0] [Units: m/s]
    eng::Curve _forceCurve = eng::Curve::Constant(0, 1, 1);  ///< Push multiplier by distance (m).
    bool _enableSlowMo = false;                              ///< Enemy bullets warn the session.
    float _slowMoEnablingDistance = 5;                       ///< [Units: m]

    // Run time
    eng::Vector3 _prevProjectilePos = eng::Vector3::Zero();
    eng::Vector3 _startPos = eng::Vector3::Zero();
    eng::Vector3 _endPos = eng::Vector3::Zero();
};

}  // namespace game
