/*
 * Forwards each trigger contact, unfiltered, to the authored event list of its kind; checking who
 * touched is left to the listeners.
 */
#include "game/world/doors/TriggerEvent.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerEvent::Reflect(eng::Fields& f) {
    f("_onTriggerEnter", _onTriggerEnter);
    f("_onTriggerExit", _onTriggerExit);
}

void TriggerEvent::OnTriggerEnter(eng::Collider& other) {
    _onTriggerEnter.Invoke(&other);
}

void TriggerEvent::OnTriggerExit(eng::Collider& other) {
    _onTriggerExit.Invoke(&other);
}

}  // namespace game
