#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"

namespace eng {
namespace {

// Bullet's hinge turns about its frame's Z axis; ours is the frame's X axis. A cyclic swap of the
// columns (X, Y, Z) -> (Y, Z, X) puts it there and keeps the frame right-handed.
btTransform ToHingeFrame(const btTransform& frame) {
    const btMatrix3x3& m = frame.getBasis();
    const btMatrix3x3 hinge(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
    return btTransform(hinge, frame.getOrigin());
}

}  // namespace

void HingeJoint::SetUseLimits(bool useLimits) {
    _useLimits = useLimits;
    Reconnect();
}

void HingeJoint::SetLimits(float minDegrees, float maxDegrees) {
    _minLimit = std::min(minDegrees, maxDegrees);
    _maxLimit = std::max(minDegrees, maxDegrees);
    Reconnect();
}

float HingeJoint::Angle() const {
    if (!IsConnected()) return 0;
    auto* hinge = static_cast<btHingeConstraint*>(Constraint());
    return hinge->getHingeAngle() * Mathf::Rad2Deg;
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) {
    auto hinge = std::make_unique<btHingeConstraint>(a, b, ToHingeFrame(frameA), ToHingeFrame(frameB));
    if (_useLimits) {
        hinge->setLimit(_clampLog.Clamp(*this, "minLimit", _minLimit, -180.0f, 180.0f) * Mathf::Deg2Rad,
                        _clampLog.Clamp(*this, "maxLimit", _maxLimit, -180.0f, 180.0f) * Mathf::Deg2Rad);
    } else {
        hinge->setLimit(1, -1);  // lower above upper: free rotation
    }
    return hinge;
}

void HingeJoint::Reflect(Fields& f) {
    Joint::Reflect(f);
    f("useLimits", _useLimits);
    f("minLimit", _minLimit);
    f("maxLimit", _maxLimit);
}

}  // namespace eng
