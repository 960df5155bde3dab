// A character joint (ball and socket with a cone): the limb twists about the joint axis and
// swings about the swing axis and the axis perpendicular to both, each within a limit. Made for
// ragdolls and rope links. The twist range is symmetric: the larger of |low| and |high| is used.
#pragma once

#include "engine/physics/Joint.h"

namespace eng {

class CharacterJoint : public Joint {
public:
    CharacterJoint() = default;

    /// Local axis the first swing limit turns about.
    const Vector3& SwingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& axis);
    /// Degrees. Twist about the joint axis; swings about the swing axis and the third axis [0, 180].
    float LowTwistLimit() const { return _lowTwistLimit; }
    float HighTwistLimit() const { return _highTwistLimit; }
    float Swing1Limit() const { return _swing1Limit; }
    float Swing2Limit() const { return _swing2Limit; }
    void SetLimits(float lowTwist, float highTwist, float swing1, float swing2);

    void Reflect(Fields& f) override;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) override;
    Vector3 SecondaryAxis() const override { return _swingAxis; }

private:
    Vector3 _swingAxis{0, 1, 0};
    float _lowTwistLimit = -20;
    float _highTwistLimit = 70;
    float _swing1Limit = 40;
    float _swing2Limit = 40;
};

}  // namespace eng
