/*
 * Relays the start and end of drags on a parent scroll view as this component's own events.
 */
#include "game/shop/ShopContentDragHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void ShopContentDragHandler::OnCreate() {
    eng::ScrollRect* scroll = GameObject().GetComponentInParent<eng::ScrollRect>();
    if (!scroll) {
        eng::Log::Warning("ShopContentDragHandler on " + GameObject().Name() +
                          ": no scroll view among its parents; swipes are not reported");
        return;
    }
    // Both lambdas capture this, so they are held in the component's own subscriptions rather than
    // left to the scroll view.
    scroll->OnBeginDragAsObservable().Subscribe([this] { _onDragBegin.Publish({}); }).AddTo(Subscriptions());
    scroll->OnEndDragAsObservable().Subscribe([this] { _onDragEnd.Publish({}); }).AddTo(Subscriptions());
}

}  // namespace game
