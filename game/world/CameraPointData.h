// The entry of a camera point in a chunk document: its bounds as authored
// (play does not read them).
#pragma once

#include <optional>

#include "game/world/LevelObjectData.h"

namespace game {

struct CameraPointData : LevelObjectData {
    std::optional<Vec3> BoundsCenter;
    std::optional<Vec3> BoundsSize;
};

}  // namespace game
