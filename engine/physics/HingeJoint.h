// A hinge: the body turns about the joint axis through the anchor, optionally within limits.
#pragma once

#include "engine/core/ClampLog.h"
#include "engine/physics/Joint.h"

namespace eng {

class HingeJoint : public Joint {
public:
    HingeJoint() = default;

    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool useLimits);
    /// Angles from the rest pose the hinge may turn to, min <= max; a limit outside its range is
    /// clamped when the joint connects, with one warning. [Limit: -180..180] [Units: degrees]
    float MinLimit() const { return _minLimit; }
    float MaxLimit() const { return _maxLimit; }
    void SetLimits(float minDegrees, float maxDegrees);
    /// Current angle from the rest pose, degrees; 0 when not connected.
    float Angle() const;

    void Reflect(Fields& f) override;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) override;

private:
    bool _useLimits = false;
    float _minLimit = -90;
    float _maxLimit = 90;
    ClampLog _clampLog;  // what was reported of the limits
};

}  // namespace eng
