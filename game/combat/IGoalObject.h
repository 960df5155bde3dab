// A level object that matters to the level's outcome (the finish point, an
// interaction zone, a goal loot drop, the boss spawner). A chunk counts each
// registered goal object and listens to its completion.
#pragma once

#include "engine/rx/ReadOnlyObservableValue.h"

namespace game {

class IGoalObject {
public:
    virtual ~IGoalObject() = default;

    /// Becomes true when the goal is achieved.
    virtual const eng::ReadOnlyObservableValue<bool>& IsComplete() const = 0;
};

}  // namespace game
