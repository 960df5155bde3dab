/*
 * Joins two bodies with Bullet's fixed constraint, which locks their relative translation and
 * rotation, so the two frames handed in determine the pose held.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

namespace eng {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

}  // namespace eng
