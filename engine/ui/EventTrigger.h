#pragma once
// Receives every pointer event on its object and republishes it on one stream per kind, so code can
// listen to a plain UI element (a drawing surface) without writing a handler component.

#include "engine/core/Component.h"
#include "engine/rx/EventStream.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

enum class EventTriggerType : int {
    PointerDown = 0,
    PointerUp = 1,
    PointerClick = 2,
    InitializePotentialDrag = 3,
    BeginDrag = 4,
    Drag = 5,
    EndDrag = 6,
};

class EventTrigger final : public Component,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    static constexpr int kTypeCount = 7;

    /// The stream of one kind of event; subscribers get the event data as it was sent.
    const EventStream<PointerEventData>& On(EventTriggerType type) const {
        return _streams[static_cast<int>(type)];
    }

    void OnPointerDown(PointerEventData& data) override { Publish(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Publish(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Publish(EventTriggerType::PointerClick, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Publish(EventTriggerType::InitializePotentialDrag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Publish(EventTriggerType::BeginDrag, data); }
    void OnDrag(PointerEventData& data) override { Publish(EventTriggerType::Drag, data); }
    void OnEndDrag(PointerEventData& data) override { Publish(EventTriggerType::EndDrag, data); }

private:
    void Publish(EventTriggerType type, const PointerEventData& data) {
        _streams[static_cast<int>(type)].Publish(data);
    }

    EventStream<PointerEventData> _streams[kTypeCount];
};

}  // namespace eng
