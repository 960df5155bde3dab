/*
 * Checks the tracked object afresh on each call, so a target deactivated mid-event reads nullptr
 * until it is active again.
 */
#include "game/combat/events/GameEventBase.h"

#include "engine/core/GameObject.h"

namespace game {

eng::Transform* GameEventBase::TrackingTransform() const {
    eng::Transform* tracking = _trackingTransform.Get();
    return tracking && tracking->GameObject().ActiveInHierarchy() ? tracking : nullptr;
}

}  // namespace game
