// A fixed joint: holds the two bodies in their relative pose of connection.
#pragma once

#include "engine/physics/Joint.h"

namespace eng {

class FixedJoint : public Joint {
public:
    FixedJoint() = default;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) override;
};

}  // namespace eng
