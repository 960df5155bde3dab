#pragma once
// A scroll view: dragging moves the content inside the viewport (which should carry a
// RectMask2D), with inertia after release, kept inside the viewport's edges. The normalized
// position is 0..1 per axis (0 = left/bottom edge of the content showing). Time is unscaled, so
// menus scroll while the game is frozen.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/rx/EventStream.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Fields;
class RectTransform;

enum class ScrollMovementType : int {
    Unrestricted = 0,
    Elastic = 1,  ///< Treated as Clamped: no rubber band.
    Clamped = 2,
};

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content.Reset(content); }
    /// The visible area; this object's own rect when not set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport.Reset(viewport); }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    ScrollMovementType MovementType() const { return _movementType; }
    void SetMovementType(ScrollMovementType type) { _movementType = type; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// Share of the velocity kept after one second of coasting (0 stops at release). [Limit: 0..1]
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }

    /// Content units per second (the content's anchored position), measured while dragging.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    bool IsDragging() const { return _dragging; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    /// Published after the content moved or resized, with the normalized position.
    const EventStream<Vector2>& OnValueChanged() const { return _onValueChanged; }
    /// Published when a drag starts moving the content.
    const EventStream<>& OnBeginDragAsObservable() const { return _onBeginDrag; }
    /// Published when that drag is released, before inertia takes over; Velocity() is the
    /// release velocity.
    const EventStream<>& OnEndDragAsObservable() const { return _onEndDrag; }
    /// Stops any coasting and drag (re-enabled scroll views start at rest).
    void StopMovement() { _velocity = {}; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
    };
    /// View and content bounds in the viewport's local space; false without content.
    bool ComputeBounds(Bounds2& view, Bounds2& content);
    /// How far the content must move, after moving it by delta, to stay inside the view.
    Vector2 CalculateOffset(const Bounds2& view, const Bounds2& content, Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    ScrollMovementType _movementType = ScrollMovementType::Clamped;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    bool _hasPrevious = false;
    Vector2 _prevPosition;
    Bounds2 _prevView, _prevContent;
    EventStream<Vector2> _onValueChanged;
    EventStream<> _onBeginDrag;
    EventStream<> _onEndDrag;
};

}  // namespace eng
