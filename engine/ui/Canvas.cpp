/*
 * Lays out a canvas tree and then walks it, either to find the graphic under a point or to fill
 * the draw list. Layout goes first: it sets the scale, the size and the rectangles that the walks
 * read. Raycast and BuildDrawList share Walk, which carries alpha, raycast blocking and the clip
 * rectangle down the tree and calls a visitor for each graphic, parents before children. Both
 * therefore agree on order and clipping.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// The maxima are kept from falling below the minima, so rectangles that do not meet give a zero
// size, not a negative one. With x ranges 0..10 and 20..30, xMin is 20 and xMax is max(20, 10) =
// 20, a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::fmax(a.XMin(), b.XMin());
    const float yMin = std::fmax(a.YMin(), b.YMin());
    const float xMax = std::fmax(xMin, std::fmin(a.XMax(), b.XMax()));
    const float yMax = std::fmax(yMin, std::fmin(a.YMax(), b.YMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void ArrangeGroups(GameObject& object) {
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>())
        group->Arrange();
}

// Works from the top down, as each child is synced against its parent's finished rectangle. The
// child's rectangle is read after its groups are arranged, so a change they make to it reaches the
// next level. A child without a RectTransform hands down a default Rect.
void SyncTree(GameObject& object, const Rect& parentRect) {
    for (const auto& child : object.Children()) {
        if (child->IsDestroyed() || !child->ActiveSelf()) continue;
        Rect rect;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->SyncWith(parentRect);
            ArrangeGroups(*child);
            rect = rt->LocalRect();
        }
        SyncTree(*child, rect);
    }
}

}  // namespace

bool Canvas::IsRootCanvas() const {
    for (const eng::Transform* t = Transform().Parent(); t; t = t->Parent()) {
        if (t->GameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::RootCanvasOf(const eng::GameObject& object) {
    Canvas* found = nullptr;
    for (const eng::Transform* t = &object.Transform(); t; t = t->Parent()) {
        // The loop does not stop at the first canvas; each one further up replaces it, which
        // leaves the outermost.
        if (auto* canvas = t->GameObject().GetComponent<Canvas>()) found = canvas;
    }
    return found;
}

void Canvas::OnCreate() {
    RectTransform::Of(GameObject());
}

void Canvas::OnEnable() {
    if (Engine* engine = Engine::Current()) {
        engine->GetSystem<EventSystem>();  // pointers reach the canvas without further set-up
        UiSystem& ui = engine->GetSystem<UiSystem>();
        ui.Register(*this);
        _registered = true;
        // Placed at once, so world positions below it are pixels before the next frame's layout.
        if (IsRootCanvas()) Layout(ui.ScreenSize());
    }
}

void Canvas::OnDisable() {
    if (!_registered) return;
    // The engine may already be gone by now, so it is looked up again; the flag is cleared either
    // way.
    if (Engine* engine = Engine::Current()) engine->GetSystem<UiSystem>().Unregister(*this);
    _registered = false;
}

void Canvas::Reflect(Fields& f) {
    f("renderMode", _renderMode);
    f("sortOrder", _sortOrder);
}

void Canvas::Layout(Vector2 screenSize) {
    RectTransform& rect = RectTransform::Of(GameObject());
    if (IsRootCanvas()) {
        const auto* scaler = GameObject().GetComponent<CanvasScaler>();
        _scaleFactor = scaler && scaler->Enabled() ? scaler->ComputeScale(screenSize) : 1.0f;
        _screen = screenSize;
        // A 1920x1080 window at scale 1.5 gives a canvas of 1280x720 units.
        _size = screenSize / _scaleFactor;
        rect.SetDrivenSize(_size);
        // World space below the canvas is window pixels: centre at the window's centre, one unit
        // scaled to ScaleFactor pixels. Written only on change, so HasChanged stays meaningful.
        eng::Transform& t = Transform();
        const Vector3 centre{screenSize.x * 0.5f, screenSize.y * 0.5f, t.Position().z};
        if (Vector3::Distance(t.Position(), centre) > 1e-4f) t.SetPosition(centre);
        if (!(t.Rotation() == Quaternion::Identity())) t.SetRotation(Quaternion::Identity());
        Vector3 parentScale = Vector3::One();
        if (t.Parent()) parentScale = t.Parent()->LossyScale();
        // Dividing by the parent's scale cancels it: for a factor of 1.5 under a parent scaled by
        // 2, the local scale is 0.75. A zero parent scale leaves the value undivided.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        const Vector3 scale{safeDiv(_scaleFactor, parentScale.x), safeDiv(_scaleFactor, parentScale.y),
                            safeDiv(1.0f, parentScale.z)};
        if (Vector3::Distance(t.LocalScale(), scale) > 1e-6f) t.SetLocalScale(scale);
    } else {
        // A nested canvas takes its size from its own anchors and leaves _scaleFactor and _screen
        // unchanged.
        rect.Sync();
        _size = rect.Size();
    }
    ArrangeGroups(GameObject());
    SyncTree(GameObject(), rect.LocalRect());
}

// The state is passed by value, so what a group or mask changes affects this object and its
// descendants but not its siblings.
template <class Visit>
void Canvas::Walk(eng::GameObject& object, WalkState state, Visit& visit) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    // The walk runs for every hit test and every drawn frame, so it reads the components in place
    // (by index: a visit that adds one cannot invalidate the loop) instead of collecting copies.
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* group =
            components[i]->IsDestroyed() ? nullptr : dynamic_cast<CanvasGroup*>(components[i].get());
        if (!group || !group->Enabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
        // starts again from its own values, but the clip is still inherited.
        if (group->IgnoreParentGroups()) {
            state.alpha = group->Alpha();
            state.blocksRaycasts = group->BlocksRaycasts();
        } else {
            state.alpha *= group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    auto* rect = object.GetComponent<RectTransform>();
    if (rect) {
        if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
            // A rotated mask clips to its bounding box.
            state.clip = Intersect(state.clip, rect->Affine().MapBounds(rect->LocalRect()));
        }
        if (state.clip.width <= 0 || state.clip.height <= 0) return;  // nothing below can show or be hit
        for (std::size_t i = 0; i < components.size(); ++i) {
            auto* graphic =
                components[i]->IsDestroyed() ? nullptr : dynamic_cast<Graphic*>(components[i].get());
            if (graphic && graphic->IsActiveAndEnabled()) visit(*graphic, *rect, state);
        }
    }
    for (const auto& child : object.Children())
        Walk(*child, state, visit);
}

Graphic* Canvas::Raycast(Vector2 screenPoint) {
    Graphic* hit = nullptr;
    auto visit = [&](Graphic& graphic, RectTransform& rect, const WalkState& state) {
        if (!graphic.RaycastTarget() || !state.blocksRaycasts || !state.clip.Contains(screenPoint)) return;
        Vector2 local;
        // Later visits overwrite earlier ones, so the last match in drawing order, the topmost, is
        // returned. The point is tested in the graphic's local space, which handles rotated and
        // scaled rectangles.
        if (rect.Affine().Invert(screenPoint, local) && rect.LocalRect().Contains(local)) hit = &graphic;
    };
    WalkState state;
    state.clip = {0, 0, _screen.x, _screen.y};
    Walk(GameObject(), state, visit);
    return hit;
}

const UiDrawList& Canvas::BuildDrawList(UiAtlas& atlas, const UiFonts& fonts, Vector2 screenSize) {
    // The list is a member that is refilled on each call, so a reference returned earlier shows
    // the new contents.
    _drawList.Clear();
    _drawList.sortOrder = _sortOrder;
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    UiMeshWriter writer(_drawList, atlas, fonts, screen);
    auto visit = [&](Graphic& graphic, RectTransform& rect, const WalkState& state) {
        Color color = graphic.GetColor() * graphic.Tint();
        color.a *= state.alpha;
        // Fully transparent graphics are left out of the drawing only; Raycast does not look at
        // alpha and can still hit them.
        if (color.a <= 0.0f) return;
        writer.Begin(rect.Affine(), color, state.clip);
        graphic.Populate(writer);
    };
    WalkState state;
    state.clip = screen;
    Walk(GameObject(), state, visit);
    return _drawList;
}

}  // namespace eng
