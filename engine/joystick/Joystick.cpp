/*
 * Turns one finger's pointer events into a direction vector and moves the base and handle to
 * match. A press claims the stick by storing its pointer id, drags from that id go through Track,
 * and lifting the finger or disabling the component ends in Release. Track measures the pointer
 * from the base in the touch area's local space and stores the offset as a fraction of the handle
 * range, which Direction reads back.
 */
#include "engine/joystick/Joystick.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

RectTransform& AddCircle(eng::Transform& parent, const char* name, float diameter, float alpha) {
    eng::GameObject* object = eng::GameObject::Create(name, &parent);
    RectTransform& rect = RectTransform::Of(*object);
    rect.SetSizeDelta({diameter, diameter});
    auto* image = object->AddComponent<Image>();
    image->SetShape(ImageShape::Circle);
    image->SetPreserveAspect(true);
    image->SetColor(Color{1.0f, 1.0f, 1.0f, alpha});
    return rect;
}

}  // namespace

Joystick* Joystick::Create(eng::Transform& parent, JoystickKind kind, float baseDiameter,
                           float handleDiameter) {
    eng::GameObject* area = eng::GameObject::Create("Joystick", &parent);
    RectTransform::Of(*area).Stretch();
    // The area only catches touches; it draws nothing.
    area->AddComponent<Image>()->SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});

    RectTransform& baseRect = AddCircle(area->Transform(), "Base", baseDiameter, 0.25f);
    RectTransform& handleRect = AddCircle(baseRect.Transform(), "Handle", handleDiameter, 0.7f);
    handleRect.GameObject().GetComponent<Image>()->SetRaycastTarget(false);

    auto* joystick = area->AddComponent<Joystick>();
    joystick->SetBase(&baseRect);
    joystick->SetHandle(&handleRect);
    // The handle may travel until its rim meets the base's: diameters 300 and 140 give (300 - 140)
    // / 2 = 80. When that leaves 1 or less, as with equal diameters, the base's radius is used.
    joystick->SetHandleRange((baseDiameter - handleDiameter) * 0.5f > 1.0f
                                 ? (baseDiameter - handleDiameter) * 0.5f
                                 : baseDiameter * 0.5f);
    joystick->SetKind(kind);
    return joystick;
}

Vector2 Joystick::Direction() const {
    // Lengths past the dead zone are not rescaled: with 0.1, a length of 0.09 reads zero and 0.11
    // reads 0.11.
    return _input.Magnitude() < _deadZone ? Vector2::Zero() : _input;
}

void Joystick::SetKind(JoystickKind kind) {
    _kind = kind;
    // During a hold the visibility stays as it is; Release applies the new kind's.
    if (!IsHeld()) ShowBase(_kind == JoystickKind::Fixed);
}

void Joystick::SetDeadZone(float fraction) {
    _deadZone = std::clamp(fraction, 0.0f, 1.0f);
}

void Joystick::SetBase(RectTransform* base) {
    _base.Reset(base);
    if (!IsHeld()) ShowBase(_kind == JoystickKind::Fixed);
}

void Joystick::SetHandle(RectTransform* handle) {
    _handle.Reset(handle);
}

bool Joystick::ToLocal(Vector2 screenPoint, Vector2& local) const {
    return RectTransform::Of(GameObject()).ScreenPointToLocal(screenPoint, local);
}

Vector2 Joystick::BaseLocal() const {
    RectTransform* base = _base.Get();
    if (!base) return Vector2::Zero();
    // The position is read right after this, and Track calls here again just after moving the
    // base.
    base->Sync();
    Vector2 local;
    const Vector3 world = base->Transform().Position();
    return ToLocal({world.x, world.y}, local) ? local : Vector2::Zero();
}

void Joystick::MoveBaseBy(Vector2 offset) {
    RectTransform* base = _base.Get();
    if (!base || offset == Vector2::Zero()) return;
    // The base is a child of the area, so area units are its anchored-position units.
    base->SetAnchoredPosition(base->AnchoredPosition() + offset);
}

void Joystick::Track(Vector2 screenPoint) {
    Vector2 pointer;
    if (!ToLocal(screenPoint, pointer)) return;
    Vector2 offset = (pointer - BaseLocal()) / _handleRange;
    const float length = offset.Magnitude();
    // With range 80 and threshold 1, a pointer 120 away has length 1.5, so the base moves (1.5 -
    // 1) * 80 = 40 towards it and the new length is 1.
    if (_kind == JoystickKind::Dynamic && length > _moveThreshold) {
        // Drag the base along so the finger stays at the threshold's distance from it.
        MoveBaseBy(offset.Normalized() * ((length - _moveThreshold) * _handleRange));
        offset = (pointer - BaseLocal()) / _handleRange;
    }
    // The clamp still matters for Fixed and Floating, where the base does not follow, and for
    // Dynamic with a threshold above 1.
    _input = offset.Magnitude() > 1.0f ? offset.Normalized() : offset;
    if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition(_input * _handleRange);
}

void Joystick::ShowBase(bool shown) {
    if (RectTransform* base = _base.Get()) {
        if (base->GameObject().ActiveSelf() != shown) base->GameObject().SetActive(shown);
    }
}

void Joystick::OnPointerDown(PointerEventData& data) {
    if (IsHeld()) return;  // one finger drives the stick; others are ignored
    _pointerId = data.pointerId;
    if (_kind != JoystickKind::Fixed) {
        Vector2 pointer;
        // The shift is measured from where the base is now, so Release need not put it back after
        // a stroke. Moving comes before showing, and Track then starts from an offset near zero.
        if (ToLocal(data.position, pointer)) MoveBaseBy(pointer - BaseLocal());
        ShowBase(true);
    }
    Track(data.position);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& data) {
    // The handle follows the finger from the first pixel, not after the drag threshold.
    data.useDragThreshold = false;
}

void Joystick::OnDrag(PointerEventData& data) {
    // Fingers that did not claim the stick are ignored here and in OnPointerUp, so lifting a
    // second finger does not let go.
    if (data.pointerId != _pointerId) return;
    Track(data.position);
}

void Joystick::OnPointerUp(PointerEventData& data) {
    if (data.pointerId != _pointerId) return;
    Release();
}

void Joystick::Release() {
    // Freed first; the visibility set below is that of a stick at rest, shown only for Fixed.
    _pointerId = -1;
    _input = Vector2::Zero();
    if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition(Vector2::Zero());
    ShowBase(_kind == JoystickKind::Fixed);
}

void Joystick::OnEnable() {
    ShowBase(_kind == JoystickKind::Fixed);
}

void Joystick::OnDisable() {
    // A disabled stick must not keep its finger or last direction, or IsHeld would stay true and
    // OnPointerDown would refuse the next press.
    Release();
}

void Joystick::Reflect(Fields& f) {
    f("kind", _kind);
    f("handleRange", _handleRange);
    f("deadZone", _deadZone);
    f("moveThreshold", _moveThreshold);
    f("base", _base);
    f("handle", _handle);
}

}  // namespace eng
