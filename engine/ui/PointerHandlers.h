#pragma once
// Interfaces a component implements to receive pointer events from the EventSystem. An event goes
// to the nearest object, from the raycast target up through its ancestors, that has an enabled
// component implementing the interface, and to every such component on that object.
//
// Order for one press: down, potential drag, [begin drag once past the threshold, drag...], up,
// click (only when released over the pressed object without having dragged), end drag.

namespace eng {

struct PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that took the press, wherever the pointer is released.
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    /// Sent at press time to the object that would receive the drag (scroll views stop inertia).
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Sent to the drag object for every movement, also outside its rect (the pointer is captured).
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace eng
