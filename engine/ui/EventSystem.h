#pragma once
// Turns this frame's touches into UI pointer events. Each finger is tracked on its own: a press
// goes to the topmost raycast target (canvas sort order, then hierarchy order), and that object
// keeps the pointer until release, so drag and up events reach it even outside its rect.
// A drag begins once the finger has moved DragThresholdPixels() from where it went down; a click
// needs the release over the pressed object without a drag. Runs in the platform-events phase,
// after the InputSystem read the touches and the UiSystem laid the canvases out.

#include <map>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

namespace eng {

class GameObject;
class UiSystem;

class EventSystem final : public EngineSystem {
public:
    /// Creates the UiSystem (and through it the InputSystem) first when missing, so they run
    /// before it in every frame.
    EventSystem();

    /// Drag threshold in pixels of the 1080 x 1920 reference screen. [Limit: >= 0]
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float referencePixels) {
        _dragThreshold = referencePixels < 0 ? 0 : referencePixels;
    }
    /// The threshold on the current screen: scaled with the screen's size relative to the
    /// reference (the geometric mean of the width and height ratios), so a finger travels the
    /// same physical distance on any phone.
    float DragThresholdPixels() const;

    /// Whether the finger, down or lifted this frame, is over a raycast target.
    bool IsPointerOverUI(int fingerId) const;
    /// Whether any raycast target lies under a window point (pixels, bottom-left origin).
    bool IsPointOverUI(Vector2 screenPoint) const;

    /// Handles one touch as the frame loop does (tests may feed touches directly).
    void ProcessTouch(const Touch& touch);

    void PlatformEvents() override;
    void SceneUnloading() override;

private:
    void SetOverUi(int fingerId, bool over);
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> hit;
        Ref<GameObject> press;
        Ref<GameObject> drag;
    };
    GameObject* RaycastObject(Vector2 point) const;
    void Press(Pointer& p);
    void Move(Pointer& p);
    void Release(Pointer& p, bool allowClick);
    static void Refresh(Pointer& p);

    UiSystem* _ui = nullptr;
    float _dragThreshold = 10.0f;
    std::map<int, Pointer> _pointers;           // fingers that are down
    std::vector<std::pair<int, bool>> _overUi;  // fingers seen this frame: over a UI graphic or not
    std::vector<Touch> _touches;                // this frame's touches, copied before dispatch
};

}  // namespace eng
