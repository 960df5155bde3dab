/*
 * Scrolls a content rectangle behind a viewport by pointer drag, by leftover velocity or by a
 * normalized position set from code. ComputeBounds expresses both rectangles in the viewport's
 * local space, and CalculateOffset returns the correction that brings a proposed move back into
 * range. Drag handlers move the content directly; LateUpdate then measures the velocity during a
 * drag, or coasts and clamps after it, and publishes a change when the position or either
 * rectangle differs from the last frame.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// The reference overload lets loops assign to one axis; the const one below also accepts
// temporaries such as Size().
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

// Falls back to this object's own rectangle, which may be null, so callers check the result.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return GameObject().GetComponent<RectTransform>();
}

bool ScrollRect::ComputeBounds(Bounds2& view, Bounds2& content) {
    RectTransform* viewport = Viewport();
    RectTransform* contentRect = _content.Get();
    if (!viewport || !contentRect) return false;
    const Rect viewRect = viewport->LocalRect();
    view = {viewRect.Min(), viewRect.Max()};
    const auto corners = contentRect->GetWorldCorners();
    // The corners above synced the content and its ancestors; the viewport is synced separately
    // before its matrix is read.
    viewport->Sync();
    const UiAffine m = viewport->Affine();
    Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vector3& c : corners) {
        Vector2 local;
        if (!m.Invert({c.x, c.y}, local)) return false;
        lo = Vector2::Min(lo, local);
        hi = Vector2::Max(hi, local);
    }
    // Content smaller than the view is treated as view-sized around its pivot, so it rests
    // aligned by its pivot instead of sliding around.
    Vector2 size = hi - lo;
    Vector2 position = lo;
    const Vector2 pivot = contentRect->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(view.Size(), axis) - Axis(size, axis);
        if (excess > 0) {
            // Spreads the missing length by the pivot. In a view 400 high, content 300 high with
            // pivot.y 1 has an excess of 100: its bottom drops by 100 and its top edge stays where
            // it was.
            Axis(position, axis) -= excess * Axis(pivot, axis);
            Axis(size, axis) = Axis(view.Size(), axis);
        }
    }
    content = {position, position + size};
    return true;
}

// Returns what must be added to delta so the content still covers the view; axes that do not
// scroll get zero. With a view of 0..400, content of -50..950 and delta 80, the near edge would
// land at 30, so the offset is -30.
Vector2 ScrollRect::CalculateOffset(const Bounds2& view, const Bounds2& content, Vector2 delta) const {
    Vector2 offset;
    if (_movementType == ScrollMovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? _horizontal : _vertical)) continue;
        const float min = Axis(content.min, axis) + Axis(delta, axis);
        const float max = Axis(content.max, axis) + Axis(delta, axis);
        if (min > Axis(view.min, axis))
            Axis(offset, axis) = Axis(view.min, axis) - min;
        else if (max < Axis(view.max, axis))
            Axis(offset, axis) = Axis(view.max, axis) - max;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    // An axis that does not scroll keeps its current value, so callers may pass a full position.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

// Pressing stops a coasting view at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* viewport = Viewport();
    if (!IsActiveAndEnabled() || !_content || !viewport) return;
    // The start point and content position are both captured here, and OnDrag works from them;
    // without a valid start point the drag does not begin.
    if (!viewport->ScreenPointToLocal(data.position, _pointerStartLocal)) return;
    _contentStartPosition = _content->AnchoredPosition();
    _dragging = true;
    _onBeginDrag.Publish({});
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* viewport = Viewport();
    if (!_dragging || !IsActiveAndEnabled() || !_content || !viewport) return;
    Vector2 local;
    if (!viewport->ScreenPointToLocal(data.position, local)) return;
    // Measured from the start of the drag rather than summed per event, so a pointer pulled past
    // the limit must come back the same distance before the content follows again.
    Vector2 position = _contentStartPosition + (local - _pointerStartLocal);
    Bounds2 view, content;
    if (ComputeBounds(view, content))
        position += CalculateOffset(view, content, position - _content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // Only a drag that began ends: listeners pair the two.
    if (!_dragging) return;
    _dragging = false;
    _onEndDrag.Publish({});
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    Bounds2 view, bounds;
    if (!ComputeBounds(view, bounds)) return;
    const Vector2 offset = CalculateOffset(view, bounds, {});
    if (!_dragging && dt > 0 && (offset != Vector2::Zero() || _velocity != Vector2::Zero())) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Out of range, for example after the content shrank: jump back to the edge and drop
            // the speed on this axis.
            if (_movementType != ScrollMovementType::Unrestricted && Axis(offset, axis) != 0) {
                Axis(position, axis) += Axis(offset, axis);
                Axis(_velocity, axis) = 0;
            } else if (_inertia) {
                // The rate is the share of speed left after one second, so decay does not depend
                // on frame rate: rate 0.25 over 0.5 s leaves half. Below 1 unit per second the
                // axis stops.
                Axis(_velocity, axis) *= std::pow(Mathf::Clamp01(_decelerationRate), dt);
                if (std::fabs(Axis(_velocity, axis)) < 1) Axis(_velocity, axis) = 0;
                Axis(position, axis) += Axis(_velocity, axis) * dt;
            } else {
                Axis(_velocity, axis) = 0;
            }
        }
        // The coasting step may itself overshoot. The bounds still describe the content before the
        // move, so the whole move is passed as delta.
        if (_movementType != ScrollMovementType::Unrestricted)
            position += CalculateOffset(view, bounds, position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    const Vector2 now = content->AnchoredPosition();
    if (_dragging && _inertia && dt > 0 && _hasPrevious) {
        const Vector2 measured = (now - _prevPosition) / dt;
        // Blends towards the measured speed to smooth out uneven pointer events: at dt 0.02 the
        // velocity moves 20% of the way.
        _velocity = Vector2::Lerp(_velocity, measured, dt * 10);
    }
    // The content may have moved above, so its bounds are taken again before comparing with the
    // last frame.
    ComputeBounds(view, bounds);
    const bool changed = !_hasPrevious || now != _prevPosition || view.min != _prevView.min ||
                         view.max != _prevView.max || bounds.min != _prevContent.min ||
                         bounds.max != _prevContent.max;
    // Stored before publishing, so a listener that moves the content is noticed as a change on the
    // next frame.
    _prevPosition = now;
    _prevView = view;
    _prevContent = bounds;
    _hasPrevious = true;
    if (changed) _onValueChanged.Publish(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() {
    Bounds2 view, content;
    if (!ComputeBounds(view, content)) return {};
    Vector2 result;
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit, and how far the view has moved into the content: view
        // 0..400 and content -150..850 give 150 / 600 = 0.25.
        const float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
        const float shift = Axis(view.min, axis) - Axis(content.min, axis);
        if (hidden > 1e-4f)
            Axis(result, axis) = shift / hidden;
        else
            Axis(result, axis) = shift > 1e-4f ? 1.0f : 0.0f;
    }
    return result;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    Bounds2 view, bounds;
    if (!content || !ComputeBounds(view, bounds)) return;
    const float hidden = Axis(bounds.Size(), axis) - Axis(view.Size(), axis);
    // Inverse of NormalizedPosition: value 0.25 with 600 hidden puts the content's near edge 150
    // before the view's. The value is not clamped here.
    const float targetMin = Axis(view.min, axis) - value * hidden;
    const float move = targetMin - Axis(bounds.min, axis);
    if (std::fabs(move) < 1e-4f) return;
    Vector2 position = content->AnchoredPosition();
    Axis(position, axis) += move;
    // Written directly, so this also works on an axis whose scrolling is switched off.
    content->SetAnchoredPosition(position);
    Axis(_velocity, axis) = 0;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // Each call computes fresh bounds, so the second axis starts from the content as the first one
    // left it.
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedAxis(x, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedAxis(y, 1);
}

void ScrollRect::Reflect(Fields& f) {
    f("content", _content);
    f("viewport", _viewport);
    f("horizontal", _horizontal);
    f("vertical", _vertical);
    f("movementType", _movementType);
    f("inertia", _inertia);
    f("decelerationRate", _decelerationRate);
}

}  // namespace eng
