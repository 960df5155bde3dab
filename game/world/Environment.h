// The scenery of a chunk (ground and surrounding walls). A chunk holds at most
// one, rented from the level set's environment template rather than from its
// document; it is neither assigned to the chunk nor registered in it.
// A field larger than the environment's ground stretches the whole environment
// (ground, walls, decor) along that axis, so the walls still close the field.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/world/LevelObjectBase.h"

namespace game {

class Environment : public LevelObjectBase {
public:
    LevelObjectTypes GetLevelObjectType() const override { return LevelObjectTypes::Simple; }

    /// The local scale that lets environment (as authored, at scale 1) hold a field of size
    /// (X across, Y along Z) centred on its origin; 1 on an axis whose ground already holds it, and
    /// on every axis when it has no ground. [Units: m]
    static eng::Vector3 StretchToHold(const eng::GameObject& environment, eng::Vector2 field);
    /// Stretches this rented environment to hold field; a field its ground holds gets scale 1 back.
    void FitTo(eng::Vector2 field);
};

}  // namespace game
