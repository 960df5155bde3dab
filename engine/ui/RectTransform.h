#pragma once
// The layout rectangle of a UI element, kept beside the object's Transform. Anchors place the
// element relative to its parent's rectangle; the result is written into the Transform's local
// position, so world space under a canvas is window pixels (bottom-left origin) and game code may
// move a UI element through its Transform like any other object. Rotation and scale stay the
// Transform's own.
//
// The anchored position is the pivot's offset from the anchor reference point (the point between
// the anchors chosen by the pivot). It survives a resize of the parent; a direct write to the
// Transform's local position is adopted as a new anchored position at the next Sync.

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Fields;

/// The 2D part of a UI element's local-to-world transform: world = M * local, pixels.
struct UiAffine {
    float a = 1, b = 0;  ///< First row: x' = a*x + b*y + tx.
    float c = 0, d = 1;  ///< Second row: y' = c*x + d*y + ty.
    float tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    /// The local point that maps to p; false when the transform is degenerate (zero scale, edge-on).
    bool Invert(Vector2 p, Vector2& local) const;
    /// Window pixels per local unit along x (used to pick a raster size for text).
    float ScaleX() const;
    /// Axis-aligned bounds of a local rectangle's mapped corners.
    Rect MapBounds(const Rect& local) const;
};

class RectTransform final : public Component {
public:
    /// The RectTransform of this object, added when missing.
    static RectTransform& Of(eng::GameObject& object);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    /// Offset of the pivot from the anchor reference point, in parent units.
    Vector2 AnchoredPosition();
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    /// Lower-left corner relative to the lower-left anchor (derived from position and size).
    Vector2 OffsetMin();
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax();
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Anchors (0,0)-(1,1), zero offsets: the element covers its parent.
    void Stretch();

    /// The rectangle in local units, relative to the pivot: x, y = -pivot * size.
    Rect LocalRect() const;
    Vector2 Size() const { return LocalRect().Size(); }
    /// The parent's local rectangle: a RectTransform parent's LocalRect, else an empty rect.
    Rect ParentRect() const;
    /// Corners in world space (window pixels under a canvas): bottom-left, top-left, top-right,
    /// bottom-right.
    std::array<Vector3, 4> GetWorldCorners();
    /// Axis-aligned bounds of the world corners, in window pixels.
    Rect ScreenRect();
    /// Maps a window point into this element's local space (pivot origin).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local);
    bool ContainsScreenPoint(Vector2 screenPoint);
    UiAffine Affine() const;

    /// Brings the Transform in line with the anchors; ancestors first, so the result is current
    /// even in the middle of a frame. Canvases sync their whole tree before hit testing and drawing.
    void Sync();
    /// Sync for a caller that already knows the parent's rectangle (top-down passes).
    void SyncWith(const Rect& parentRect);

    /// Set by a root canvas on its own rectangle: the size it covers, ignoring the anchors.
    void SetDrivenSize(Vector2 size);
    bool IsDriven() const { return _driven; }

    void Reflect(Fields& f) override;
    void OnCreate() override;

private:
    Vector2 AnchorReference(const Rect& parentRect) const;

    Vector2 _anchorMin{0.5f, 0.5f};  ///< Fraction of the parent rect, 0..1 usually.
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};             ///< Fraction of this rect that sits at the position.
    Vector2 _anchoredPosition{0.0f, 0.0f};  ///< Parent units.
    Vector2 _sizeDelta{100.0f, 100.0f};     ///< Size minus the anchors' span, parent units.

    bool _driven = false;
    Vector2 _drivenSize;
    bool _synced = false;  // _written and _appliedRef hold the last Sync
    Vector2 _written;      // local x, y written at the last Sync
    Vector2 _appliedRef;   // anchor reference used then
    const eng::Transform* _syncedParent = nullptr;
};

}  // namespace eng
