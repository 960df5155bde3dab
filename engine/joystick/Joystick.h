// An on-screen joystick: a base circle and a handle inside it, driven by one finger through the UI
// pointer events. The component sits on the touch area (a UI element with a raycast target); the
// base is a child of it, the handle a child of the base. Direction() is the handle's offset over
// the handle range: length at most 1, and zero inside the dead zone.
//
// Kinds:
//  - Fixed: the base stays where it was laid out and is always shown.
//  - Floating: the base appears where the finger goes down and stays there; hidden when not held.
//  - Dynamic: as Floating, and the base is dragged along once the finger goes past the move
//    threshold, so the stick never runs out of range.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

class RectTransform;

enum class JoystickKind : int {
    Fixed = 0,
    Floating = 1,
    Dynamic = 2,
};

class Joystick final : public Component,
                       public IPointerDownHandler,
                       public IInitializePotentialDragHandler,
                       public IDragHandler,
                       public IPointerUpHandler {
public:
    /// A joystick whose touch area covers parent, with a base and handle of these diameters
    /// (reference pixels), the base centred in the area.
    static Joystick* Create(eng::Transform& parent, JoystickKind kind, float baseDiameter = 300.0f,
                            float handleDiameter = 140.0f);

    /// Handle offset over the range; length <= 1, zero inside the dead zone or when not held.
    Vector2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    /// A finger is on the joystick.
    bool IsHeld() const { return _pointerId >= 0; }

    JoystickKind Kind() const { return _kind; }
    void SetKind(JoystickKind kind);
    /// Handle travel, in the touch area's units (reference pixels), at which the length reaches 1.
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float range) { _handleRange = range > 1e-3f ? range : 1e-3f; }
    /// Fraction of the range, 0..1, below which the direction reads zero.
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float fraction);
    /// Dynamic: fraction of the range past which the base follows the finger. [Limit: >= 0]
    float MoveThreshold() const { return _moveThreshold; }
    void SetMoveThreshold(float fraction) { _moveThreshold = fraction < 0.0f ? 0.0f : fraction; }

    RectTransform* Base() const { return _base.Get(); }
    RectTransform* Handle() const { return _handle.Get(); }
    void SetBase(RectTransform* base);
    void SetHandle(RectTransform* handle);

    /// Lets go as if the finger was lifted (the game releases a stick held over from the menus).
    void Release();

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    /// "kind", "handleRange", "deadZone", "moveThreshold", "base", "handle".
    void Reflect(Fields& f) override;

private:
    /// A window point in the touch area's local space.
    bool ToLocal(Vector2 screenPoint, Vector2& local) const;
    /// Where the base's pivot is, in the touch area's local space.
    Vector2 BaseLocal() const;
    void MoveBaseBy(Vector2 offset);
    void Track(Vector2 screenPoint);
    void ShowBase(bool shown);

    JoystickKind _kind = JoystickKind::Fixed;
    float _handleRange = 120.0f;  ///< Reference pixels. [Limit: > 0]
    float _deadZone = 0.1f;       ///< 0..1 of the range.
    float _moveThreshold = 1.0f;  ///< Dynamic only; 0.. of the range.
    Ref<RectTransform> _base;
    Ref<RectTransform> _handle;

    int _pointerId = -1;  ///< The finger holding the stick, -1 when free.
    Vector2 _input;       ///< Handle offset over the range, clamped to length 1.
};

}  // namespace eng
