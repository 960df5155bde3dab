// Where an indicator reads its progress: the progress target on the authored
// object; else the completable look it sits in (which republishes its owner's
// progress); else a progress target among its ancestors (a mine's own ring).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/rx/SubscriptionGroup.h"

namespace game {

class ProgressSource {
public:
    /// Calls apply with every progress value (the current one at once, 0 for a look not yet bound).
    /// False, with nothing subscribed, when no source is found.
    static bool Follow(eng::Component& indicator, eng::GameObject* target, std::function<void(float)> apply,
                       eng::SubscriptionGroup& group);
};

}  // namespace game
