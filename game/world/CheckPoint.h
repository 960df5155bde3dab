// A trigger on the path that tells its chunk the player has entered it (as the
// start of play does), whenever a collider carrying the Player passes.
#pragma once

#include "game/world/LevelObjectBase.h"

namespace game {

class CheckPoint : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }
    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
