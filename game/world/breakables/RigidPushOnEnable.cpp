/*
 * Applies one random impulse and one random torque impulse to the body on its own object at every
 * enable, and does nothing when there is no body.
 */
#include "game/world/breakables/RigidPushOnEnable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

namespace game {

void RigidPushOnEnable::Reflect(eng::Fields& f) {
    f("_pushForce", _pushForce);
    f("_torqForce", _torqForce);
}

void RigidPushOnEnable::OnCreate() {
    _rigid.Reset(GameObject().GetComponent<eng::Rigidbody>());
}

void RigidPushOnEnable::OnEnable() {
    // Covers an enable that finds the ref still empty, so the kick does not depend on OnCreate
    // having found the body.
    if (!_rigid) _rigid.Reset(GameObject().GetComponent<eng::Rigidbody>());
    eng::Rigidbody* rigid = _rigid.Get();
    if (!rigid) return;
    rigid->AddForce(eng::Random::OnUnitSphere() * _pushForce, eng::ForceMode::Impulse);
    rigid->AddTorque(eng::Random::OnUnitSphere() * _torqForce, eng::ForceMode::Impulse);
}

}  // namespace game
