/*
 * Keeps two optional root objects in opposite active states, according to one stored flag that
 * ApplyLook reads.
 */
#include "game/ui/ToggleButton.h"

#include "engine/core/GameObject.h"

namespace game {

void ToggleButton::Reflect(eng::Fields& f) {
    eng::Button::Reflect(f);
    f("_onRoot", _onRoot);
    f("_offRoot", _offRoot);
    f("_isOn", _isOn);
}

void ToggleButton::OnCreate() {
    eng::Button::OnCreate();
    // Shows the starting value here, because SetIsOn returns early when given the value already
    // stored.
    ApplyLook();
}

void ToggleButton::SetIsOn(bool isOn) {
    if (_isOn == isOn) return;
    _isOn = isOn;
    ApplyLook();
}

void ToggleButton::ApplyLook() {
    if (eng::GameObject* on = _onRoot.Get()) on->SetActive(_isOn);
    if (eng::GameObject* off = _offRoot.Get()) off->SetActive(!_isOn);
}

}  // namespace game
