/*
 * Turns trigger entries and exits into writes of one boolean parameter, filtered by layer.
 */
#include "game/actors/bridges/TriggerStateToAnimator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

void TriggerStateToAnimator::OnTriggerEnter(eng::Collider& other) {
    if (_triggerOnlyOnce && _triggerWasEntered) return;
    // Recorded before the layer test, so in once-only mode a first entry on an unlisted layer
    // makes later entries return early.
    _triggerWasEntered = true;
    if (_layerMask.Contains(other.GameObject().Layer())) SetBool(_keyName, true);
}

void TriggerStateToAnimator::OnTriggerExit(eng::Collider& other) {
    // Tested before the exit is recorded, so exits ignored here do not use up the single counted
    // one.
    if (!_enableTriggerExit) return;
    if (_triggerOnlyOnce && _triggerWasExited) return;
    _triggerWasExited = true;
    if (_layerMask.Contains(other.GameObject().Layer())) SetBool(_keyName, false);
}

void TriggerStateToAnimator::Reflect(eng::Fields& f) {
    ParamsToAnimatorBase::Reflect(f);
    f("_layerMask", _layerMask);
    f("_triggerOnlyOnce", _triggerOnlyOnce);
    f("_enableTriggerExit", _enableTriggerExit);
}

}  // namespace game
