// A breakable whose breaking is a goal of its chunk (the loot to destroy).
#pragma once

#include "game/combat/IGoalObject.h"
#include "game/world/breakables/BreakableLevelObject.h"

namespace game {

class LootDropGoalLevelObject : public BreakableLevelObject, public IGoalObject {
public:
    const eng::ReadOnlyObservableValue<bool>& IsComplete() const override { return IsBroken(); }
};

}  // namespace game
