/*
 * Routes each finger's touches to handler components found by walking up from the graphic under
 * it. PlatformEvents copies the frame's touches and ProcessTouch passes each to Press, Move or
 * Release, which share one Pointer record per finger. The record holds its objects through Ref,
 * and Refresh copies them into the event data between handler calls, because a handler may destroy
 * objects. A touch that begins creates the record, and one that ends or is cancelled removes it.
 */
#include "engine/ui/EventSystem.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Destroyed or disabled components do not count, so FindHandler passes over an object whose only H
// is switched off and goes on to its ancestors.
template <class H>
bool HasHandler(GameObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed() || !component->IsActiveAndEnabled()) continue;
        if (dynamic_cast<H*>(component.get())) return true;
    }
    return false;
}

/// The object itself or its nearest ancestor with an H, or nullptr.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->Transform() : nullptr; t; t = t->Parent()) {
        if (HasHandler<H>(t->GameObject())) return &t->GameObject();
    }
    return nullptr;
}

// Calls the object's enabled H components in component order and does not go on to ancestors. A
// null or destroyed object is ignored, so callers may pass the result of Ref::Get() directly.
template <class H, class Call>
void Execute(GameObject* object, Call call) {
    if (!object || object->IsDestroyed()) return;
    // Gathered before any is called, since a handler may add, remove or destroy components. A
    // drag calls its handler every frame, so the usual few are held on the stack.
    constexpr std::size_t kOnStack = 8;
    std::array<Ref<H>, kOnStack> onStack;
    std::vector<Ref<H>> beyond;
    std::size_t count = 0;
    for (const auto& component : object->Components()) {
        if (component->IsDestroyed() || !component->IsActiveAndEnabled()) continue;
        auto* h = dynamic_cast<H*>(component.get());
        if (!h) continue;
        if (count < kOnStack) {
            onStack[count++].Reset(h);
        } else {
            beyond.emplace_back(h);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Get() is tested just before the call because an earlier handler in this loop may have
        // destroyed this component.
        if (H* h = onStack[i].Get()) call(*h);
    }
    for (Ref<H>& handler : beyond) {
        if (H* h = handler.Get()) call(*h);
    }
}

}  // namespace

EventSystem::EventSystem() {
    if (Engine* engine = Engine::Current()) _ui = &engine->GetSystem<UiSystem>();
}

float EventSystem::DragThresholdPixels() const {
    if (!_ui) return _dragThreshold;
    const Vector2 screen = _ui->ScreenSize();
    // On a 2160 x 3840 screen both ratios are 2, so the root is 2 and a threshold of 10 becomes 20
    // pixels.
    return _dragThreshold * std::sqrt((screen.x / 1080.0f) * (screen.y / 1920.0f));
}

GameObject* EventSystem::RaycastObject(Vector2 point) const {
    if (!_ui) return nullptr;
    Graphic* hit = _ui->Raycast(point);
    return hit ? &hit->GameObject() : nullptr;
}

bool EventSystem::IsPointerOverUI(int fingerId) const {
    for (const auto& [finger, over] : _overUi) {
        if (finger == fingerId) return over;
    }
    // A finger with no touch this frame has no entry and reads as not over the UI.
    return false;
}

// Keeps one entry per finger: a later touch of the same finger in the frame overwrites the earlier
// answer.
void EventSystem::SetOverUi(int fingerId, bool over) {
    for (auto& [finger, seen] : _overUi) {
        if (finger == fingerId) {
            seen = over;
            return;
        }
    }
    _overUi.emplace_back(fingerId, over);
}

bool EventSystem::IsPointOverUI(Vector2 screenPoint) const {
    return RaycastObject(screenPoint) != nullptr;
}

// The event data carries plain pointers, so they must be read again from the Refs after any
// handler that may have destroyed an object or after press or drag changes.
void EventSystem::Refresh(Pointer& p) {
    p.data.pointerCurrentRaycast = p.hit.Get();
    p.data.pointerPress = p.press.Get();
    p.data.pointerDrag = p.drag.Get();
}

void EventSystem::PlatformEvents() {
    // Cleared here and not on release, so a finger lifted this frame can still be asked about
    // until the next one.
    _overUi.clear();
    Engine* engine = Engine::Current();
    if (!engine) return;
    // Copied: a handler may queue scripted input or otherwise touch the input system. The copy
    // keeps its storage from frame to frame.
    _touches = engine->GetSystem<InputSystem>().Touches();
    for (const Touch& touch : _touches)
        ProcessTouch(touch);
}

// Forgets the captures without sending up or end-drag events to the objects that held them.
void EventSystem::SceneUnloading() {
    _pointers.clear();
    _overUi.clear();
}

void EventSystem::ProcessTouch(const Touch& touch) {
    auto existing = _pointers.find(touch.fingerId);
    if (touch.phase == TouchPhase::Began) {
        // A finger that never reported its end must not keep its capture.
        if (existing != _pointers.end()) {
            // Sends the old press its up event, and end-drag if it was dragging, but no click.
            Release(existing->second, false);
            _pointers.erase(touch.fingerId);
        }
        Pointer& p = _pointers[touch.fingerId];
        p.data.pointerId = touch.fingerId;
        p.data.position = touch.position;
        // Stays fixed for the whole press, since Move measures the drag threshold from it.
        p.data.pressPosition = touch.position;
        p.data.delta = {};
        p.data.pressTime = Time::UnscaledTime();
        p.hit.Reset(RaycastObject(touch.position));
        SetOverUi(touch.fingerId, static_cast<bool>(p.hit));
        Press(p);
        return;
    }
    if (existing == _pointers.end()) {
        // A finger that went down before this system existed, or over nothing we track.
        SetOverUi(touch.fingerId, RaycastObject(touch.position) != nullptr);
        return;
    }
    Pointer& p = existing->second;
    // Must come before the position is overwritten, or the delta would always be zero.
    p.data.delta = touch.position - p.data.position;
    p.data.position = touch.position;
    p.hit.Reset(RaycastObject(touch.position));
    SetOverUi(touch.fingerId, static_cast<bool>(p.hit));
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // Only a normal end may click; a cancelled touch still sends up and end-drag. Movement in
        // this last touch updates the data but sends no drag event.
        Release(p, touch.phase == TouchPhase::Ended);
        _pointers.erase(touch.fingerId);
        return;
    }
    if (p.data.delta.SqrMagnitude() > 0) Move(p);
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& data = p.data;
    data.dragging = false;
    data.eligibleForClick = true;
    // Reset on each press. OnInitializePotentialDrag may clear it, and the drag then begins at the
    // first movement.
    data.useDragThreshold = true;
    Refresh(p);
    GameObject* hit = p.hit.Get();
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press) {
        p.press.Reset(press);
        Refresh(p);
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // With no down handler in the chain, the nearest click handler becomes the pressed object,
        // so it can still click on release.
        p.press.Reset(FindHandler<IPointerClickHandler>(hit));
    }
    // Searched separately from the press, so a button inside a scroll view can hold the press
    // while the scroll view holds the drag. The hit is read again because a down handler may have
    // destroyed it.
    p.drag.Reset(FindHandler<IDragHandler>(p.hit.Get()));
    Refresh(p);
    if (GameObject* drag = p.drag.Get()) {
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::Move(Pointer& p) {
    PointerEventData& data = p.data;
    Refresh(p);
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!data.dragging) {
        const float threshold = DragThresholdPixels();
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100 and starts the drag.
        const bool past = !data.useDragThreshold ||
                          (data.position - data.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (!past) return;
        // Set before the call so that begin-drag handlers already see the pointer as dragging.
        data.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        Refresh(p);
    }
    // Once the drag belongs to another object (a scroll view behind a button), the press ends:
    // the button is released and will not click.
    if (GameObject* press = p.press.Get(); press && press != p.drag.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        p.press.Reset();
        Refresh(p);
    }
    // Runs in the same call as begin-drag, so the movement that crosses the threshold also gives
    // the first drag event.
    Execute<IDragHandler>(p.drag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(Pointer& p, bool allowClick) {
    PointerEventData& data = p.data;
    Refresh(p);
    GameObject* press = p.press.Get();
    // Saved before any handler runs, as handlers can change the event data. The order is up,
    // click, end-drag, and a drag rules out the click.
    const bool wasDragging = data.dragging;
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Refresh(p);
    // Read again because the up handler may have destroyed the pressed object.
    press = p.press.Get();
    // The nearest click handler above the release point must be the pressed object itself, so
    // letting go on a child without its own click handler still clicks.
    if (allowClick && press && !wasDragging && data.eligibleForClick &&
        FindHandler<IPointerClickHandler>(p.hit.Get()) == press) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    data.eligibleForClick = false;
    Refresh(p);
    if (wasDragging) {
        if (GameObject* drag = p.drag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
}

}  // namespace eng
