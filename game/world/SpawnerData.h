// The entry of an enemy spawner in a chunk document: the enemies it creates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/world/LevelObjectData.h"

namespace game {

struct SpawnerData : LevelObjectData {
    /// One enemy of the spawner.
    struct SpawnEntryData {
        std::string EnemyName;                       ///< The enemy template's catalogue Name.
        std::optional<Vec3> SpawnPoint;              ///< Where the enemy is placed.
        std::optional<Vec3> LookPoint;               ///< The point it first faces.
        std::vector<std::optional<Vec3>> WayPoints;  ///< Its patrol path.
    };

    std::vector<SpawnEntryData> SpawnEntryDatas;  ///< In spawn order.
    bool RandSpawnRot = false;                    ///< Each spawned enemy gets a random rotation.
};

}  // namespace game
