#pragma once
// The root of a UI tree drawn over the 3D view. A root canvas covers the window: its rectangle is
// the window size divided by the scale its CanvasScaler chooses, and its Transform is placed so
// that world space below it is window pixels with the origin at the bottom-left corner.
// Each frame it lays out its tree, answers hit tests and builds one UiDrawList.
// Canvases nested below another canvas are plain parts of that canvas's tree.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMeshWriter.h"

namespace eng {

class Fields;
class GameObject;
class Graphic;
class UiAtlas;

enum class CanvasRenderMode : int {
    ScreenSpaceOverlay = 0,  ///< The only mode drawn; the others are laid out the same way.
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};

class Canvas final : public Component {
public:
    int SortOrder() const { return _sortOrder; }  ///< Higher draws later, on top, and is hit first.
    void SetSortOrder(int order) { _sortOrder = order; }
    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }

    /// Window pixels per canvas unit at the last layout.
    float ScaleFactor() const { return _scaleFactor; }
    /// The canvas's size in canvas units at the last layout.
    Vector2 Size() const { return _size; }
    /// True when no ancestor has a Canvas.
    bool IsRootCanvas() const;
    /// The outermost canvas at or above the object, or nullptr.
    static Canvas* RootCanvasOf(const eng::GameObject& object);

    /// Places the canvas for a window of this size (pixels) and syncs every active RectTransform
    /// below it with its anchors.
    void Layout(Vector2 screenSize);
    /// The topmost raycast target under a window point: later siblings and children are on top.
    /// Skips graphics with raycastTarget off, below a group that does not block raycasts, or
    /// clipped away by a RectMask2D. Uses the last Layout.
    Graphic* Raycast(Vector2 screenPoint);
    /// Builds this canvas's draw list (also headless, where nothing draws it).
    const UiDrawList& BuildDrawList(UiAtlas& atlas, const UiFonts& fonts, Vector2 screenSize);
    const UiDrawList& DrawList() const { return _drawList; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    struct WalkState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        Rect clip;
    };
    template <class Visit>
    void Walk(eng::GameObject& object, WalkState state, Visit& visit);

    int _sortOrder = 0;
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    float _scaleFactor = 1.0f;
    Vector2 _size;
    Vector2 _screen;
    UiDrawList _drawList;
    bool _registered = false;
};

}  // namespace eng
