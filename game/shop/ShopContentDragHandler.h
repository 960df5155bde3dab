// Sits on the shop's scroll content and tells the popup when a swipe begins and ends. The scroll
// view owns the pointer drag (the nearest handler gets it), so the handler listens to the scroll
// view among its parents and passes its drag events on.
#pragma once

#include "engine/core/Component.h"
#include "engine/rx/EventStream.h"

namespace eng {
class ScrollRect;
}

namespace game {

class ShopContentDragHandler final : public eng::Component {
public:
    void OnCreate() override;

    const eng::EventStream<>& OnDragBegin() const { return _onDragBegin; }
    const eng::EventStream<>& OnDragEnd() const { return _onDragEnd; }

private:
    eng::EventStream<> _onDragBegin;
    eng::EventStream<> _onDragEnd;
};

}  // namespace game
