/*
 * Wraps a link's rigid body and hinge so that a rope can chain links: each is connected to the
 * body above and offers its own body to the next.
 */
#include "game/world/carriers/RopeSegment.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void RopeSegment::Reflect(eng::Fields& f) {
    f("_rigidbody", _rigidbody);
    f("_hingeJoint", _hingeJoint);
}

void RopeSegment::OnCreate() {
    // Authored references win; only unset ones are looked up.
    if (!_rigidbody) _rigidbody.Reset(GameObject().GetComponent<eng::Rigidbody>());
    if (!_hingeJoint) _hingeJoint.Reset(GameObject().GetComponent<eng::HingeJoint>());
}

void RopeSegment::LinkWith(eng::Rigidbody* upperRigid) {
    if (eng::HingeJoint* hinge = _hingeJoint.Get()) hinge->SetConnectedBody(upperRigid);
}

}  // namespace game
