// One entry of a chunk document's "LevelObjects": which template to place,
// where, and how it is turned. The document reader picks the entry's class
// (this one, SpawnerData or CameraPointData) from its "Type".
#pragma once

#include <optional>
#include <string>

#include "game/core/Vec3.h"
#include "game/world/LevelObjectTypes.h"

namespace game {

struct LevelObjectData {
    virtual ~LevelObjectData() = default;

    int32_t Type = 0;         ///< As written in the entry (a LevelObjectTypes value, or any other number).
    std::string Id;           ///< Catalogue Id, or Name when the document uses object names; empty: none.
    std::string MountPath;    ///< The object's path in the authoring scene; only for failure messages.
    std::optional<Vec3> Pos;  ///< Relative to the chunk origin along the world axes; missing: zero.
    std::optional<Vec3> Rot;  ///< Local Euler degrees applied after parenting to the chunk; missing: zero.
};

}  // namespace game
