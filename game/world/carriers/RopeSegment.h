// One link of a rope: a rigid body hinged to the link above it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class HingeJoint;
class Rigidbody;
}  // namespace eng

namespace game {

class RopeSegment : public eng::Component {
public:
    /// Hangs this link from upperRigid (nullptr: from a fixed point in the world).
    void LinkWith(eng::Rigidbody* upperRigid);
    eng::Rigidbody* Rigid() const { return _rigidbody.Get(); }
    eng::HingeJoint* Hinge() const { return _hingeJoint.Get(); }

    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<eng::HingeJoint> _hingeJoint;
};

}  // namespace game
