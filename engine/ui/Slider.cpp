/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. The value
 * setters, range changes and pointer input all meet in Set, which clamps, updates the visuals and
 * then publishes a change. Pointer input turns a screen position into a fraction along the slider
 * and that fraction into a value, using the same direction rules as the drawing.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float Slider::Clamp(float value) const {
    // Infinity of either sign also lands on the minimum. A stored NaN would compare unequal to
    // everything, so Set would see a change on every call.
    if (!std::isfinite(value)) value = _minValue;
    // The bounds may come in reverse order: a range of 10 to 0 still clamps to 0..10.
    const float lo = std::fmin(_minValue, _maxValue), hi = std::fmax(_minValue, _maxValue);
    value = Mathf::Clamp(value, lo, hi);
    if (_wholeNumbers) value = std::round(value);
    return value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = Clamp(value);
    // Compared after clamping, so on a 0..1 range going from 1.5 to 2 stores 1 both times and
    // publishes once at most.
    const bool changed = clamped != _value;
    _value = clamped;
    UpdateVisuals();
    if (changed && notify) _onValueChanged.Publish(_value);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    // Even when the value survives the new range its fraction may not: 5 is halfway in 0..10 but a
    // quarter of 0..20, so the visuals need the update too.
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(_minValue, _maxValue, t));
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect.Reset(rect);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect.Reset(rect);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool vertical =
        _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    const bool reversed =
        _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // Replaces only the component along the slider, leaving the anchors across it as they were
    // laid out.
    auto withAxis = [axis](Vector2 v, float value) {
        if (axis == 0)
            v.x = value;
        else
            v.y = value;
        return v;
    };
    if (RectTransform* fill = _fillRect.Get()) {
        // A reversed fill grows from the far end: at t = 0.25 it spans 0.75..1 instead of 0..0.25.
        Vector2 min = withAxis(fill->AnchorMin(), reversed ? 1.0f - t : 0.0f);
        Vector2 max = withAxis(fill->AnchorMax(), reversed ? 1.0f : t);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        const float at = reversed ? 1.0f - t : t;
        handle->SetAnchors(withAxis(handle->AnchorMin(), at), withAxis(handle->AnchorMax(), at));
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    // The area the fill or handle moves in is their parent's rect; without either, our own.
    RectTransform* area = nullptr;
    // The fill is tried first; the handle counts only if the fill gave no area.
    for (RectTransform* moving : {_fillRect.Get(), _handleRect.Get()}) {
        if (area || !moving) continue;
        if (eng::Transform* parent = moving->Transform().Parent())
            area = parent->GameObject().GetComponent<RectTransform>();
    }
    if (!area) area = &RectTransform::Of(GameObject());
    Vector2 local;
    if (!area->ScreenPointToLocal(data.position, local)) return;
    const Rect rect = area->LocalRect();
    const bool vertical =
        _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    const bool reversed =
        _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    const float span = vertical ? rect.height : rect.width;
    if (span <= 0) return;
    float t = vertical ? (local.y - rect.YMin()) / span : (local.x - rect.XMin()) / span;
    t = Mathf::Clamp01(t);
    // The fraction is measured from the left or bottom edge, so a top-to-bottom slider pressed at
    // 0.9 of its height gets 0.1.
    SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    // Checked on every drag event, because interactability can change while the pointer is held.
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;  // the knob follows the finger from the first pixel
}

void Slider::OnCreate() {
    Selectable::OnCreate();
    // Clamped directly rather than through Set, so creation publishes nothing.
    _value = Clamp(_value);
    UpdateVisuals();
}

void Slider::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("fillRect", _fillRect);
    f("handleRect", _handleRect);
    f("direction", _direction);
    f("minValue", _minValue);
    f("maxValue", _maxValue);
    f("wholeNumbers", _wholeNumbers);
    f("value", _value);
}

}  // namespace eng
