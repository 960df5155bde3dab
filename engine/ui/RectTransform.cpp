/*
 * Computes a UI element's rectangle from anchors, pivot and size, and keeps the Transform's x and
 * y in agreement with it. Sizes are derived on demand by walking up through the parents, while
 * positions are written by SyncWith, which first looks for a move made directly on the Transform.
 * Setters that affect the position sync before the change, to adopt such a move under the old
 * values, and again after it, to write the new place. Window-space queries sync from the root down
 * before they read the matrix.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

bool UiAffine::Invert(Vector2 p, Vector2& local) const {
    const float det = a * d - b * c;
    // A determinant near zero means the plane has collapsed to a line or a point, so there is no
    // inverse; local is left untouched.
    if (std::fabs(det) < 1e-12f) return false;
    const float x = p.x - tx;
    const float y = p.y - ty;
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

float UiAffine::ScaleX() const {
    // Length of the mapped x unit vector, so rotation does not alter it: a = 0, c = 2 (a quarter
    // turn at scale 2) gives 2.
    return std::sqrt(a * a + c * c);
}

Rect UiAffine::MapBounds(const Rect& local) const {
    // All four corners are mapped because under rotation any of them can become an extreme.
    const Vector2 corners[4] = {Apply({local.XMin(), local.YMin()}), Apply({local.XMin(), local.YMax()}),
                                Apply({local.XMax(), local.YMax()}), Apply({local.XMax(), local.YMin()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = Vector2::Min(lo, c);
        hi = Vector2::Max(hi, c);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

RectTransform& RectTransform::Of(eng::GameObject& object) {
    if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::Reflect(Fields& f) {
    f("anchorMin", _anchorMin);
    f("anchorMax", _anchorMax);
    f("pivot", _pivot);
    f("anchoredPosition", _anchoredPosition);
    f("sizeDelta", _sizeDelta);
}

void RectTransform::OnCreate() {
    // Take hold of the Transform at once, so a later direct write to it reads as a move.
    Sync();
}

Vector2 RectTransform::AnchoredPosition() {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Sync();
    _anchorMin = v;
    Sync();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    _anchorMax = v;
    Sync();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    _anchorMin = min;
    _anchorMax = max;
    Sync();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    _pivot = v;
    Sync();
}

// No sync is needed: the pivot's position depends on the anchors, the pivot and the parent's
// rectangle, not on this element's own size.
void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    _anchoredPosition = v;
    Sync();
}

Vector2 RectTransform::OffsetMin() {
    Sync();
    return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() {
    Sync();
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0 the corner is at -50; setting -30 gives offset 20, size 80 and position 10, and the other
// corner stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Sync();
    const Vector2 offset = v - (_anchoredPosition - Vector2::Scale(_sizeDelta, _pivot));
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::One() - _pivot);
    Sync();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Sync();
    const Vector2 offset = v - (_anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot));
    _sizeDelta += offset;
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    Sync();
}

void RectTransform::Stretch() {
    Sync();
    _anchorMin = Vector2::Zero();
    _anchorMax = Vector2::One();
    _sizeDelta = Vector2::Zero();
    _anchoredPosition = Vector2::Zero();
    Sync();
}

void RectTransform::SetDrivenSize(Vector2 size) {
    _driven = true;
    _drivenSize = size;
}

Rect RectTransform::ParentRect() const {
    const eng::Transform* parent = Transform().Parent();
    if (!parent) return {};
    if (const auto* rect = parent->GameObject().GetComponent<RectTransform>()) return rect->LocalRect();
    return {};
}

Rect RectTransform::LocalRect() const {
    Vector2 size;
    Vector2 pivot = _pivot;
    if (_driven) {
        size = _drivenSize;
        // A driven rectangle is centred on its origin, whatever pivot is stored.
        pivot = {0.5f, 0.5f};
    } else {
        const Rect parent = ParentRect();
        // Anchors 0.25 to 0.75 in a parent 800 wide with a sizeDelta of 20 give 400 + 20 = 420. An
        // empty parent rect leaves sizeDelta alone.
        size = Vector2::Scale(parent.Size(), _anchorMax - _anchorMin) + _sizeDelta;
    }
    return {-Vector2::Scale(pivot, size), size};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks a point between the anchors: anchors 0 and 1 with pivot 0.5 give t = 0.5,
    // the middle of the parent.
    const Vector2 t = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return parentRect.Position() + Vector2::Scale(parentRect.Size(), t);
}

void RectTransform::SyncWith(const Rect& parentRect) {
    if (_driven) return;  // the canvas places its own Transform
    eng::Transform& transform = Transform();
    const Vector3 local = transform.LocalPosition();
    const Vector2 ref = AnchorReference(parentRect);
    if (_synced && (local.x != _written.x || local.y != _written.y)) {
        // Someone moved the Transform since the last sync. A move that came with a new parent is
        // relative to that parent's rectangle; otherwise to the rectangle we anchored against.
        const Vector2 base = transform.Parent() != _syncedParent ? ref : _appliedRef;
        _anchoredPosition = Vector2(local.x, local.y) - base;
    }
    const Vector2 target = ref + _anchoredPosition;
    // Skips the write when nothing moved, and keeps z, which the layout does not own.
    if (target.x != local.x || target.y != local.y) transform.SetLocalPosition({target.x, target.y, local.z});
    _written = target;
    _appliedRef = ref;
    _syncedParent = transform.Parent();
    _synced = true;
}

void RectTransform::Sync() {
    SyncWith(ParentRect());
}

UiAffine RectTransform::Affine() const {
    const Matrix4x4& m = Transform().LocalToWorldMatrix();
    UiAffine result;
    result.a = m(0, 0);
    result.b = m(0, 1);
    result.tx = m(0, 3);
    result.c = m(1, 0);
    result.d = m(1, 1);
    result.ty = m(1, 3);
    return result;
}

namespace {

// Ancestors' RectTransforms first, this one last. Recursive rather than collected into a list,
// since widgets that follow the world (health bars) ask every frame.
void SyncFrom(eng::Transform* t) {
    if (!t) return;
    SyncFrom(t->Parent());
    if (auto* rect = t->GameObject().GetComponent<RectTransform>()) rect->Sync();
}

void SyncChain(RectTransform& leaf) {
    SyncFrom(&leaf.Transform());
}

}  // namespace

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    // World corners depend on the position of each ancestor, so those are brought up to date
    // first.
    SyncChain(*this);
    const Rect r = LocalRect();
    const eng::Transform& t = Transform();
    return {t.TransformPoint({r.XMin(), r.YMin(), 0}), t.TransformPoint({r.XMin(), r.YMax(), 0}),
            t.TransformPoint({r.XMax(), r.YMax(), 0}), t.TransformPoint({r.XMax(), r.YMin(), 0})};
}

Rect RectTransform::ScreenRect() {
    SyncChain(*this);
    return Affine().MapBounds(LocalRect());
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) {
    SyncChain(*this);
    return Affine().Invert(screenPoint, local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocal(screenPoint, local)) return false;
    return LocalRect().Contains(local);
}

}  // namespace eng
