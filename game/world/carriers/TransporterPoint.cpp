/*
 * Turns its object's collider into a trigger and passes actors that enter it to the owning
 * transporter, which decides whether that direction is served.
 */
#include "game/world/carriers/TransporterPoint.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/actors/Actor.h"
#include "game/world/ColliderLookup.h"
#include "game/world/carriers/Transporter.h"

namespace game {

void TransporterPoint::Reflect(eng::Fields& f) {
    f("_transporterOwner", _transporterOwner);
}

void TransporterPoint::OnCreate() {
    if (eng::Collider* collider = GameObject().GetComponent<eng::Collider>()) collider->SetIsTrigger(true);
}

void TransporterPoint::OnTriggerEnter(eng::Collider& other) {
    Actor* actor = FindOnCollider<Actor>(other);
    // Transport begins rides in the Transporting state, so this test also keeps a rider from
    // starting a second ride.
    if (!actor || actor->MovingState().Value() == MovingStates::Transporting) return;
    if (Transporter* owner = _transporterOwner.Get()) owner->Transport(*actor, *this);
}

}  // namespace game
