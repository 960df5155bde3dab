// The scenery of a chunk (ground and surrounding walls). A chunk holds at most
// one, rented from the level set's environment template rather than from its
// document; it is neither assigned to the chunk nor registered in it.
#pragma once

#include "game/world/LevelObjectBase.h"

namespace game {

class Environment : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
};

}  // namespace game
