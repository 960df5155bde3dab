/*
 * Tints a target graphic to show whether the widget is disabled, pressed or normal. The state is
 * not stored: it is worked out on demand from the interactable flag, the parent canvas groups and
 * the pressed flag. Setters, pointer events, enabling and the per-frame update all end in
 * ApplyState, which writes the tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

void ColorBlock::Reflect(Fields& f) {
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("colorMultiplier", colorMultiplier);
}

void Selectable::SetInteractable(bool value) {
    _interactable = value;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // ApplyState only touches the current target, so a graphic being let go would otherwise keep
    // its last tint.
    if (Graphic* old = _targetGraphic.Get(); old && old != graphic) old->SetTint(Color::White());
    _targetGraphic.Reset(graphic);
    ApplyState();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    ApplyState();
}

SelectionState Selectable::CurrentState() const {
    // Disabled outranks pressed, so a held widget that loses interactability shows the disabled
    // tint at once.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pointerDown = true;
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without an interactable check, so a press that began before the widget was switched
    // off still ends.
    _pointerDown = false;
    ApplyState();
}

void Selectable::OnCreate() {
    if (!_targetGraphic) _targetGraphic.Reset(GameObject().GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    ApplyState();
}

void Selectable::OnDisable() {
    // A disabled widget keeps its normal look; it only stops reacting.
    _pointerDown = false;
    if (Graphic* graphic = _targetGraphic.Get()) graphic->SetTint(Color::White());
}

void Selectable::LateUpdate() {
    // Parent canvas groups can change interactability without telling us.
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* graphic = _targetGraphic.Get();
    // Setters may run while the component is disabled; returning here keeps the white set by
    // OnDisable until OnEnable applies the state again.
    if (!graphic || !IsActiveAndEnabled()) return;
    Color tint = _colors.normalColor;
    switch (CurrentState()) {
        case SelectionState::Pressed:
            tint = _colors.pressedColor;
            break;
        case SelectionState::Disabled:
            tint = _colors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
    }
    graphic->SetTint(tint * _colors.colorMultiplier);
}

void Selectable::Reflect(Fields& f) {
    f("interactable", _interactable);
    f("targetGraphic", _targetGraphic);
    f("colors", _colors);
}

}  // namespace eng
