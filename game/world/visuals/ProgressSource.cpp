/*
 * Tries three places for a progress value in a fixed order and subscribes to the first one found.
 * The subscription goes into the caller's group, and clearing that group is what ends the calls to
 * apply.
 */
#include "game/world/visuals/ProgressSource.h"

#include "engine/core/GameObject.h"
#include "game/world/doors/IProgressPercentTarget.h"
#include "game/world/visuals/VisualVariantCompletable.h"

namespace game {

bool ProgressSource::Follow(eng::Component& indicator, eng::GameObject* target,
                            std::function<void(float)> apply, eng::SubscriptionGroup& group) {
    // A target without a progress component is treated like no target, and the search goes on.
    if (IProgressPercentTarget* direct = target ? target->GetComponent<IProgressPercentTarget>() : nullptr) {
        direct->ProgressPercent().Subscribe([apply](const float& p) { apply(p); }).AddTo(group);
        return true;
    }
    if (auto* look = indicator.GameObject().GetComponentInParent<VisualVariantCompletable>(true)) {
        look->OnProgressChangedAsObservable().Subscribe([apply](const float& p) { apply(p); }).AddTo(group);
        // Sent by hand so that the indicator starts from an empty state until the look publishes a
        // value.
        apply(0);
        return true;
    }
    if (auto* owner = indicator.GameObject().GetComponentInParent<IProgressPercentTarget>(true)) {
        owner->ProgressPercent().Subscribe([apply](const float& p) { apply(p); }).AddTo(group);
        return true;
    }
    return false;
}

}  // namespace game
