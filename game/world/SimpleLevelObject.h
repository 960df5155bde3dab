// A level object without behaviour of its own: walls, pillars, decoration.
#pragma once

#include "game/world/LevelObjectBase.h"

namespace game {

class SimpleLevelObject : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
};

}  // namespace game
