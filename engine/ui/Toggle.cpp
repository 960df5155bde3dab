/*
 * Holds a boolean and keeps a graphic's enabled state equal to it by calling ShowGraphic() after a
 * change. SetIsOn() does this before it publishes, so listeners find the graphic already matching;
 * an unchanged value returns early and publishes nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    ShowGraphic();
    _onValueChanged.Publish(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic.Reset(graphic);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* graphic = _graphic.Get()) graphic->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnCreate() {
    Selectable::OnCreate();
    ShowGraphic();
}

void Toggle::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("isOn", _isOn);
    f("graphic", _graphic);
}

}  // namespace eng
