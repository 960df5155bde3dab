/*
 * Turns twist and swing limits in degrees into a Bullet cone-twist constraint; the setters store
 * values and drop the live constraint, and CreateConstraint reads them at the next build.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"

namespace eng {

void CharacterJoint::SetSwingAxis(const Vector3& axis) {
    _swingAxis = axis;
    // SecondaryAxis returns this vector, so the stored frames depend on it and must go along with
    // the constraint.
    ResetFrames();
}

void CharacterJoint::SetLimits(float lowTwist, float highTwist, float swing1, float swing2) {
    _lowTwistLimit = lowTwist;
    _highTwistLimit = highTwist;
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    // Limits are not part of the frames, so the rest pose is kept.
    Reconnect();
}

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) {
    auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    // -40 counts as 40 degrees, about 0.698 radians; anything beyond 180 is capped.
    auto rad = [](float degrees) { return Mathf::Clamp(std::fabs(degrees), 0.0f, 180.0f) * Mathf::Deg2Rad; };
    // With the defaults -20 and 70 this gives 70, so the limb may twist from -70 to 70.
    const float twist = std::max(std::fabs(_lowTwistLimit), std::fabs(_highTwistLimit));
    // Bullet's first swing span turns about the frame's Z axis, the second about Y (our swing axis).
    cone->setLimit(rad(_swing2Limit), rad(_swing1Limit), rad(twist));
    return cone;
}

void CharacterJoint::Reflect(Fields& f) {
    Joint::Reflect(f);
    f("swingAxis", _swingAxis);
    f("lowTwistLimit", _lowTwistLimit);
    f("highTwistLimit", _highTwistLimit);
    f("swing1Limit", _swing1Limit);
    f("swing2Limit", _swing2Limit);
}

}  // namespace eng
