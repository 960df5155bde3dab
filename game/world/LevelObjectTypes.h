// The kind of entry that describes a level object in a chunk document. Play
// never branches on it; it only tells the document reader which entry class to
// make and lets the level checker compare an entry with its template.
#pragma once

#include <cstdint>

namespace game {

enum class LevelObjectTypes : int32_t {
    Simple = 0,       ///< Every level object except the two below.
    Spawner = 1,      ///< Enemy spawners (their entries carry the enemies to spawn).
    CameraPoint = 2,  ///< The camera point (its entry carries its authoring bounds).
};

}  // namespace game
